#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/primary_ads/AdError.h"
#include "platform/primary_ads/AdFormat.h"
#include "platform/primary_ads/AdValue.h"
#include "platform/primary_ads/LoadAdError.h"
#include "platform/primary_ads/ResponseInfo.h"
#include "platform/primary_ads/Reward.h"

namespace primary_ads {

class Sandbox;

// What interstitial, rewarded and app-open ads share: the loaded ad object with its events.
// An ad shows once; afterwards CanShowAd is false and a new one must be loaded.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    engine::Event<void()> OnAdFullScreenContentOpened;
    engine::Event<void()> OnAdFullScreenContentClosed;
    engine::Event<void(AdError)> OnAdFullScreenContentFailed;
    engine::Event<void()> OnAdImpressionRecorded;
    engine::Event<void()> OnAdClicked;
    engine::Event<void(AdValue)> OnAdPaid;

    // True until the ad has been shown (or failed to show) or destroyed.
    bool CanShowAd() const { return !used_.load() && !destroyed_.load(); }
    // Releases the ad; it raises no further events.
    void Destroy() { destroyed_.store(true); }
    const std::string& GetAdUnitID() const { return adUnitId_; }
    const ResponseInfo& GetResponseInfo() const { return response_; }

    AdFormat format() const { return format_; }
    bool isDestroyed() const { return destroyed_.load(); }

protected:
    FullScreenAd(AdFormat format, std::string adUnitId, ResponseInfo response)
        : format_(format), adUnitId_(std::move(adUnitId)), response_(std::move(response)) {}

    // Makes the ad object of a filled request; `reward` is the unit's reward (rewarded ads).
    using Factory = std::function<std::shared_ptr<FullScreenAd>(const std::string& adUnitId,
                                                                ResponseInfo response, Reward reward)>;
    using Completion = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>)>;
    // Requests an ad of `format` from the sandbox; `done` hears the new ad or the error.
    static void RequestLoad(AdFormat format, const std::string& adUnitId, Factory make, Completion done);
    // Puts the ad on screen; rewarded ads pass the step that grants the reward.
    void Present(std::function<void(Reward)> onReward);

private:
    friend class Sandbox;
    const AdFormat format_;
    const std::string adUnitId_;
    const ResponseInfo response_;
    std::atomic<bool> used_{false};
    std::atomic<bool> destroyed_{false};
};

}  // namespace primary_ads
