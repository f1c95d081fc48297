/*
 * Splits a locale tag into language and country, and takes the default tag from the first source
 * that is set: profile, LC_ALL, then LANG.
 */
#include "platform/android/DefaultLocale.h"

#include <cctype>
#include <cstdlib>

#include "platform/android/DeviceProfile.h"

namespace android {

namespace {
std::string Cased(std::string_view s, bool upper) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

DefaultLocale DefaultLocale::FromTag(std::string_view tag) {
    DefaultLocale l;
    // Encoding and modifier go first, so "C.UTF-8" is recognised as "C" below. Without either,
    // npos keeps the whole tag.
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag.empty() || tag == "C" || tag == "POSIX") return l;
    size_t cut = tag.find_first_of("_-");
    std::string_view language = tag.substr(0, cut);
    // A tag such as "_US" keeps the default language "en".
    if (!language.empty()) l.language = Cased(language, false);
    if (cut != std::string_view::npos) {
        std::string_view country = tag.substr(cut + 1);
        // Further parts are dropped: "en_US_POSIX" gives "US".
        country = country.substr(0, country.find_first_of("_-"));
        l.country = Cased(country, true);
    }
    return l;
}

DefaultLocale DefaultLocale::Current() {
    if (auto fixed = DeviceProfile::Current().locale) return FromTag(*fixed);
    for (const char* name : {"LC_ALL", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return FromTag(v);
    return DefaultLocale{};
}

}  // namespace android
