/*
 * Turns a JSON settings file into a BuildSettings value and shares one read-only copy of it. Get
 * finds the path, reads and parses the file, rewrites a folder host as a file address, and keeps
 * the result until SetPath or the registered reset drops it. Parse fills the value through a
 * Reader, which logs problems or collects them in a list; CheckFile uses the list and leaves the
 * shared copy alone. One mutex guards the chosen path and the shared copy.
 */
#include "services/core/BuildSettings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/GameData.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/RunConfig.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/json.h"

namespace Tarnwick {

namespace {

// An empty `path` means none was set by SetPath; a null `loaded` means the next Get must read the
// file.
struct State {
    std::mutex mutex;
    std::string path;
    std::shared_ptr<const BuildSettings> loaded;
};
// Built on first call, so it is ready for any caller whatever the order of static initialisation.
State& S() {
    static State s;
    return s;
}

const bool kResetRegistered = engine::ResetRegistry::Add([] {
    std::lock_guard lock(S().mutex);
    S().path.clear();
    S().loaded.reset();
});

// True for an empty text, so callers check the length themselves. Going through unsigned char
// keeps bytes above 127 from reaching the ctype functions as negative values, which they do not
// accept.
bool AllOf(const std::string& s, int (*pred)(int)) {
    for (unsigned char c : s)
        if (!pred(c)) return false;
    return true;
}
int IsLowerHex(int c) {
    return std::isdigit(c) || (c >= 'a' && c <= 'f');
}
int IsKeyChar(int c) {
    return std::isalnum(c) || c == '_';
}

// "ca-app-pub-" + 16 digits + "/" + 10 digits.
bool IsPrimaryUnitId(const std::string& s) {
    // The length test must come first, as it keeps the fixed offsets in range: 11 + 16 puts the
    // slash at index 27, and 28 + 10 gives 38.
    return s.size() == 38 && s.compare(0, 11, "ca-app-pub-") == 0 && AllOf(s.substr(11, 16), ::isdigit) &&
           s[27] == '/' && AllOf(s.substr(28), ::isdigit);
}
bool IsSecondaryUnitId(const std::string& s) {
    return s.size() == 16 && AllOf(s, IsLowerHex);
}
bool IsSdkKey(const std::string& s) {
    return s.size() == 86 && AllOf(s, IsKeyChar);
}

bool IsWebLink(const std::string& s) {
    return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0;
}
// An app page of the store: "/store/apps/details" with a query that ends in "id=".
bool IsAppDetailsLink(const std::string& s) {
    // The first '?' must be the one that opens the closing "?id=", four characters from the end,
    // so a link with an app id already appended is refused. The size test guards the subtraction
    // below it from wrapping.
    constexpr std::string_view kPath = "/store/apps/details?id=";
    return IsWebLink(s) && s.size() > kPath.size() && s.find('?') == s.size() - 4 &&
           s.compare(s.size() - kPath.size(), kPath.size(), kPath) == 0;
}
// An http(s) address, or a folder of pictures shipped with the game; no trailing slash.
bool IsHostOrFolder(const std::string& s) {
    return !s.empty() && s.back() != '/';
}

// A folder host as a file address: relative folders start at the settings file's own folder,
// so that the shipped pictures are found wherever the game is installed.
std::string FolderAddress(const std::string& folder, const std::string& settingsFile) {
    namespace fs = std::filesystem;
    fs::path p(folder);
    if (p.is_relative()) p = fs::path(settingsFile).parent_path() / p;
    std::error_code ec;
    // The weak form accepts a folder that does not exist yet; if resolving still fails, the path
    // is only tidied as text.
    fs::path resolved = fs::weakly_canonical(p, ec);
    std::string text = (ec ? p.lexically_normal() : resolved).string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return "file://" + text;
}

// Copies checked texts out of the parsed root. A null `errors_` sends problems to the log,
// otherwise they are appended to the caller's list, which is not owned and must outlive the
// reader.
class Reader {
public:
    Reader(engine::JsonNode root, std::string origin, std::vector<std::string>* errors)
        : root_(std::move(root)), origin_(std::move(origin)), errors_(errors) {}

    // A missing or non-text value leaves `out` as it was. Pass `formName` whenever `form` is
    // given, since the warning is built from it.
    void Text(const char* group, const char* key, std::string& out,
              bool (*form)(const std::string&) = nullptr, const char* formName = nullptr) {
        engine::JsonNode v = root_[group][key];
        if (!v.IsString()) {
            Error(std::string(group) + "." + key + " is missing or not a text");
            return;
        }
        out = v.AsString();
        // A text of the wrong form is stored all the same and only warned about. With a list
        // collecting, the mismatch is not reported, so it does not make CheckFile fail.
        if (form && !form(out) && !errors_)
            engine::Log::Warning("Build settings " + origin_ + ": " + group + "." + key + " is not " +
                                 formName);
    }

    void PromoApps(std::vector<BuildSettings::PromoApp>& out) {
        engine::JsonNode apps = root_["crossPromo"]["builtInApps"];
        if (!apps.IsArray()) {
            Error("crossPromo.builtInApps is missing or not a list");
            return;
        }
        for (const engine::JsonNode& app : apps.Elements()) {
            if (!app["title"].IsString() || !app["Id"].IsString() || !app["iconPath"].IsString()) {
                Error("an entry of crossPromo.builtInApps lacks a title, Id or iconPath text");
                // Only the faulty entry is dropped: if the second of three lacks its title, the
                // first and third are still added, in order.
                continue;
            }
            out.push_back({app["title"].AsString(), app["Id"].AsString(), app["iconPath"].AsString()});
        }
    }

private:
    void Error(const std::string& problem) {
        if (errors_)
            errors_->push_back(problem);
        else
            engine::Log::Error("Build settings " + origin_ + ": " + problem);
    }

    engine::JsonNode root_;
    std::string origin_;
    std::vector<std::string>* errors_;
};

}  // namespace

BuildSettings BuildSettings::Parse(const std::string& text, const std::string& origin,
                                   std::vector<std::string>* errors) {
    BuildSettings b;
    engine::JsonNode root;
    // Collects both ways the root can be unusable: text that does not parse, and valid JSON of
    // another kind, such as a list. Either way the caller gets a default value, not an exception.
    std::string notAnObject;
    try {
        root = engine::JsonNode::Parse(text);
        if (!root.IsObject()) notAnObject = "not a JSON object";
    } catch (const engine::JsonParseError& e) {
        notAnObject = std::string("not a JSON object: ") + e.what();
    }
    if (!notAnObject.empty()) {
        if (errors)
            errors->push_back(notAnObject);
        else
            engine::Log::Error("Build settings " + origin + " is " + notAnObject);
        return b;
    }
    Reader r(root, origin, errors);
    const char* primaryForm = "a primary ad unit id (ca-app-pub-<16 digits>/<10 digits>)";
    const char* secondaryForm = "a secondary ad unit id (16 lower-case hexadecimal digits)";
    r.Text("primaryNetwork", "displayName", b.primaryNetworkName);
    r.Text("primaryNetwork", "adMobBannerId", b.adMobBannerId, IsPrimaryUnitId, primaryForm);
    r.Text("primaryNetwork", "adMobInterstitialId", b.adMobInterstitialId, IsPrimaryUnitId, primaryForm);
    r.Text("primaryNetwork", "adMobRewardedId", b.adMobRewardedId, IsPrimaryUnitId, primaryForm);
    r.Text("primaryNetwork", "adMobBannerIdMf", b.adMobBannerIdMf, IsPrimaryUnitId, primaryForm);
    r.Text("primaryNetwork", "adMobInterstitialIdMf", b.adMobInterstitialIdMf, IsPrimaryUnitId, primaryForm);
    r.Text("primaryNetwork", "adMobRewardedIdMf", b.adMobRewardedIdMf, IsPrimaryUnitId, primaryForm);
    r.Text("primaryNetwork", "adMobBannerIdHf", b.adMobBannerIdHf, IsPrimaryUnitId, primaryForm);
    r.Text("primaryNetwork", "adMobInterstitialIdHf", b.adMobInterstitialIdHf, IsPrimaryUnitId, primaryForm);
    r.Text("primaryNetwork", "adMobRewardedIdHf", b.adMobRewardedIdHf, IsPrimaryUnitId, primaryForm);
    r.Text("primaryNetwork", "adMobAppOpen", b.adMobAppOpen, IsPrimaryUnitId, primaryForm);
    r.Text("primaryNetwork", "adMobRectBannerId", b.adMobRectBannerId, IsPrimaryUnitId, primaryForm);
    r.Text("secondaryNetwork", "appLovinSDKKey", b.appLovinSDKKey, IsSdkKey,
           "an SDK key (86 letters, digits or underscores)");
    r.Text("secondaryNetwork", "interstitialId", b.interstitialId, IsSecondaryUnitId, secondaryForm);
    r.Text("secondaryNetwork", "rewardId", b.rewardId, IsSecondaryUnitId, secondaryForm);
    r.Text("secondaryNetwork", "bannerId", b.bannerId, IsSecondaryUnitId, secondaryForm);
    r.Text("links", "storePage", b.storePageLink);
    r.Text("links", "developerPage", b.developerPageLink);
    r.Text("links", "privacyPolicy", b.privacyPolicyLink);
    r.Text("crossPromo", "storeAppDetails", b.storeAppDetailsLink, IsAppDetailsLink,
           "a store app page link (http(s)://.../store/apps/details?id=)");
    r.Text("crossPromo", "makersHost", b.promoHost, IsHostOrFolder,
           "an http(s) address or a folder, without a trailing slash");
    r.Text("crossPromo", "utmSource", b.promoUtmSource);
    r.Text("crossPromo", "utmMedium", b.promoUtmMedium);
    r.Text("crossPromo", "utmCampaign", b.promoUtmCampaign);
    r.PromoApps(b.promoApps);
    return b;
}

// Returns an empty text when no problem was found, otherwise only the first one, in the order
// Parse reads the keys.
std::string BuildSettings::CheckFile(const std::string& path) {
    std::string error;
    std::optional<std::string> text = engine::AtomicFile::Read(path, kMaxFileBytes, &error);
    if (!text) return "cannot be read (" + error + ")";
    std::vector<std::string> errors;
    Parse(*text, path, &errors);
    return errors.empty() ? std::string() : errors.front();
}

// The first non-empty source wins: SetPath, the current world's run configuration, the environment
// variable, then the default file. The lock covers only the stored path, so the engine lookups run
// without it.
std::string BuildSettings::Path() {
    {
        std::lock_guard lock(S().mutex);
        if (!S().path.empty()) return S().path;
    }
    if (const engine::RunConfig* run = engine::CurrentWorld::Config(); run && !run->buildSettings.empty())
        return run->buildSettings;
    if (const char* env = std::getenv("RICKSHAW_BUILD_SETTINGS"); env && *env) return env;
    return engine::GameData::ConfigFile("build-settings.json");
}

// An empty `file` brings back the lookup order of Path. Dropping the shared copy makes the next
// Get read again, while callers holding the earlier pointer keep their values.
void BuildSettings::SetPath(std::string file) {
    std::lock_guard lock(S().mutex);
    S().path = std::move(file);
    S().loaded.reset();
}

std::shared_ptr<const BuildSettings> BuildSettings::Get() {
    // Path locks the same non-recursive mutex, so it has to run before the lock below is taken.
    const std::string path = Path();
    std::lock_guard lock(S().mutex);
    // A loaded copy is returned whatever path was just found, so a later change of the environment
    // variable has no effect until SetPath or a reset. Reading under the lock makes simultaneous
    // first callers share one load.
    if (S().loaded) return S().loaded;
    std::string error;
    std::optional<std::string> text = engine::AtomicFile::Read(path, kMaxFileBytes, &error);
    if (!text) {
        engine::Log::Error("Build settings " + path + " cannot be read (" + error +
                           "); ad unit ids, SDK key and links are empty");
        // The empty settings are kept too, so an unreadable file is logged once and not tried
        // again on each call.
        S().loaded = std::make_shared<const BuildSettings>();
        return S().loaded;
    }
    BuildSettings settings = Parse(*text, path);
    // Done here and not in Parse, whose result keeps the folder as written. Web addresses and an
    // empty host pass through unchanged.
    if (!settings.promoHost.empty() && !IsWebLink(settings.promoHost))
        settings.promoHost = FolderAddress(settings.promoHost, path);
    S().loaded = std::make_shared<const BuildSettings>(std::move(settings));
    return S().loaded;
}

}  // namespace Tarnwick
