#pragma once
#include <string>
#include <string_view>

namespace android {

// The device's default locale: the profile's "locale", else $LC_ALL, else $LANG. Language in
// lower case, country in upper case, as java.util.Locale keeps them.
struct DefaultLocale {
    std::string language = "en";
    std::string country;

    static DefaultLocale Current();
    // "en_US", "de-DE", "hi_IN.UTF-8@x"; "C" and "POSIX" have no country.
    static DefaultLocale FromTag(std::string_view tag);
};

}  // namespace android
