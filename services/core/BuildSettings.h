#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Tarnwick {

// Settings of the build that are not code: ad unit ids, the secondary network's SDK key, the
// primary network's display name, the main menu's links and the cross-promotion settings. Read
// once, on first use, from Path(). A missing or malformed file is logged and leaves the affected
// values empty; the remote configuration can still supply ids.
struct BuildSettings {
    std::string primaryNetworkName;
    std::string adMobBannerId, adMobInterstitialId, adMobRewardedId;
    std::string adMobBannerIdMf, adMobInterstitialIdMf, adMobRewardedIdMf;
    std::string adMobBannerIdHf, adMobInterstitialIdHf, adMobRewardedIdHf;
    std::string adMobAppOpen, adMobRectBannerId;
    std::string appLovinSDKKey;
    std::string interstitialId, rewardId, bannerId;
    std::string storePageLink, developerPageLink, privacyPolicyLink;

    // Cross-promotion: the store's page of one app (its query ends in "id=", the store id
    // follows), the makers' own host of the promotion images (an http(s) address, or a folder
    // shipped with the game: `Get()` makes it a file address, relative to the settings file),
    // the campaign tags of the store links and the apps of the built-in promotion descriptor
    // (icon paths on that host).
    struct PromoApp {
        std::string title, id, iconPath;
    };
    std::string storeAppDetailsLink;
    std::string promoHost;
    std::string promoUtmSource, promoUtmMedium, promoUtmCampaign;
    std::vector<PromoApp> promoApps;

    // Shared so that a value read before a later SetPath stays valid.
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static std::shared_ptr<const BuildSettings> Get();
    // Takes effect at the next `Get()` (the file is read again).
    static void SetPath(std::string file);
    // The file `Get()` reads: SetPath, else the run's buildSettings, else
    // $RICKSHAW_BUILD_SETTINGS, else build-settings.json of the shipped configuration.
    static std::string Path();
    // Parses `text`; problems are logged with `origin` and leave their values empty. With
    // `errors`, nothing is logged: it receives each error (a value out of its form is a warning).
    static BuildSettings Parse(const std::string& text, const std::string& origin,
                               std::vector<std::string>* errors = nullptr);
    // Why the file at `path` cannot be used as build settings (its first error), or "".
    static std::string CheckFile(const std::string& path);
};

}  // namespace Tarnwick
