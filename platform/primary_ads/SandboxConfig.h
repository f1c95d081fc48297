#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/primary_ads/AdFormat.h"
#include "platform/primary_ads/AdValue.h"
#include "platform/primary_ads/AdapterStatus.h"
#include "platform/primary_ads/Reward.h"

namespace primary_ads {

class SandboxConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the sandbox network behaves, read from config/ads-sandbox.json (see config/README.md).
struct SandboxConfig {
    struct ErrorSpec {
        int code = 0;
        std::string message;
        std::string domain;
        bool operator==(const ErrorSpec&) const = default;
    };

    // What one ad unit does when asked for an ad.
    struct Unit {
        enum class Fill { Always, Never, Rate };
        Fill fill = Fill::Always;
        double fillRate = 1.0;  // with Fill::Rate, chance that a request fills
        double latency = 0.2;   // real seconds from request to result
        ErrorSpec error{3, "No fill.", "com.google.android.gms.ads"};
        std::optional<ErrorSpec> showError;  // full-screen ads: fail to show with this error
        std::string label;                   // text drawn on the ad; empty: "Sandbox <format>"
        Reward reward{"Reward", 1};
    };

    struct Initialization {
        double latency = 0.2;
        std::map<std::string, AdapterStatus> adapters{
            {"com.google.android.gms.ads.MobileAds", {AdapterState::Ready, "Ready", 20}}};
    };

    struct Consent {
        enum class FormOutcome { Obtained, Dismissed, Error };
        bool required = false;
        bool privacyOptionsRequired = false;
        FormOutcome formOutcome = FormOutcome::Obtained;
        ErrorSpec formError{1, "The consent form could not be loaded.", ""};
        double updateLatency = 0.1;
        std::optional<ErrorSpec> updateError;
    };

    // The scripted viewer that watches full-screen ads when nobody else does.
    struct Viewer {
        std::optional<bool> enabled;  // empty: on when headless
        double interstitialSeconds = 2.0;
        double appOpenSeconds = 2.0;
        bool rewardedWatchToEnd = true;
        double rewardedSeconds = 6.0;      // closes a rewarded ad after this when watching to the end
        double rewardedQuitSeconds = 2.0;  // ... and after this when not
        double formSeconds = 1.0;
        std::optional<double> clickFullScreenAfter;  // click each full-screen ad after this long
        std::optional<double> clickBannersAfter;     // click each shown banner after this long
        double bannerContentSeconds = 2.0;           // leave a banner's opened content after this
    };

    uint32_t seed = 1;
    bool eventsOnWorkerThread = true;  // until the game switches main-loop events on
    double rewardAfterSeconds = 5.0;
    Initialization initialization;
    Consent consent;
    Viewer viewer;
    std::map<AdFormat, AdValue> paid{
        {AdFormat::Banner, {AdValue::PrecisionType::Estimated, 400, "USD"}},
        {AdFormat::Interstitial, {AdValue::PrecisionType::Estimated, 12000, "USD"}},
        {AdFormat::Rewarded, {AdValue::PrecisionType::Estimated, 20000, "USD"}},
        {AdFormat::AppOpen, {AdValue::PrecisionType::Estimated, 8000, "USD"}},
    };
    Unit defaultUnit;
    std::map<std::string, Unit> units;  // entries start as a copy of defaultUnit

    const Unit& UnitFor(const std::string& adUnitId) const;
    AdValue PaidValue(AdFormat format) const;

    // Throws SandboxConfigError naming the offending field.
    static SandboxConfig Parse(const std::string& jsonText);
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static SandboxConfig Load(const std::string& path);
};

}  // namespace primary_ads
