#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Tarnwick {

// Settings of the build that are not code: ad unit ids, the secondary network's SDK key, the
// primary network's display name, the main menu's links and the cross-promotion settings. Read once, on first use, from
// `config/build-settings.json` of the source tree, or from the file named by `SetPath` (the
// `--build-settings FILE` flag) or by $RICKSHAW_BUILD_SETTINGS. A missing or malformed file is
// logged and leaves the affected values empty; the remote configuration can still supply ids.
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
    // follows), the makers' own host of the promotion images, the campaign tags of the store
    // links and the apps of the built-in promotion descriptor (icon paths on that host).
    struct PromoApp {
        std::string title, id, iconPath;
    };
    std::string storeAppDetailsLink;
    std::string promoHost;
    std::string promoUtmSource, promoUtmMedium, promoUtmCampaign;
    std::vector<PromoApp> promoApps;

    // Shared so that a value read before a later SetPath stays valid.
    static std::shared_ptr<const BuildSettings> Get();
    // Takes effect at the next `Get()` (the file is read again).
    static void SetPath(std::string file);
    // The file `Get()` reads: SetPath, else $RICKSHAW_BUILD_SETTINGS, else the source tree's.
    static std::string Path();
    // Parses `text`; problems are logged with `origin` and leave their values empty.
    static BuildSettings Parse(const std::string& text, const std::string& origin);
};

}  // namespace Tarnwick
