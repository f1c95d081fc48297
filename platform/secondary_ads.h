#pragma once
#include <cstddef>
#include <functional>
#include <string>

// The secondary ad network SDK's surface: the types its adapter holds. The adapter keeps its
// unit ids and SDK key and calls nothing, so the SDK offers no operations here.
namespace secondary_ads {

// An SDK key is 86 characters of letters, digits and underscores.
constexpr std::size_t SdkKeyLength = 86;

enum class AdFormat { Banner, Interstitial, Rewarded };

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

enum class ErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    DontKeepActivitiesEnabled = -5602
};

struct SdkConfiguration {
    bool IsSuccessfullyInitialized = false;
    std::string CountryCode;
};

struct AdInfo {
    std::string AdUnitIdentifier;
    AdFormat Format = AdFormat::Interstitial;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0;  // in US dollars; -1 when unknown
    std::string RevenuePrecision;
};

struct ErrorInfo {
    ErrorCode Code = ErrorCode::Unspecified;
    std::string Message;
    int MediatedNetworkErrorCode = 0;
    std::string MediatedNetworkErrorMessage;
};

struct Reward {
    std::string Label;
    int Amount = 0;
};

// The shapes of the SDK's callbacks, for adapters that keep them.
using InitializedCallback = std::function<void(SdkConfiguration)>;
using AdLoadedCallback = std::function<void(const std::string& adUnitId, AdInfo)>;
using AdLoadFailedCallback = std::function<void(const std::string& adUnitId, ErrorInfo)>;
using AdDisplayFailedCallback = std::function<void(const std::string& adUnitId, ErrorInfo, AdInfo)>;
using AdEventCallback = std::function<void(const std::string& adUnitId, AdInfo)>;
using RewardReceivedCallback = std::function<void(const std::string& adUnitId, Reward, AdInfo)>;

}  // namespace secondary_ads
