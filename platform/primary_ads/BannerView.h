#pragma once
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/primary_ads/AdPosition.h"
#include "platform/primary_ads/AdRequest.h"
#include "platform/primary_ads/AdSize.h"
#include "platform/primary_ads/AdValue.h"
#include "platform/primary_ads/LoadAdError.h"
#include "platform/primary_ads/ResponseInfo.h"

namespace primary_ads {

struct BannerState;

// One banner view. A new view is shown as soon as it has an ad unless Hide() was called; it
// records one impression (and one paid event) per loaded ad the first time that ad is on
// screen. A tap opens the ad's full-screen content; leaving it closes that content.
class BannerView {
public:
    BannerView(std::string adUnitId, AdSize adSize, AdPosition position);
    // Placed with its top-left corner at screen pixel (x, y).
    BannerView(std::string adUnitId, AdSize adSize, int x, int y);
    ~BannerView();  // destroys the view
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    void SetPosition(AdPosition position);
    void SetPosition(int x, int y);

    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
    // The response of the last filled load (empty before one).
    ResponseInfo GetResponseInfo() const;

    engine::Event<void()>& OnBannerAdLoaded;
    engine::Event<void(LoadAdError)>& OnBannerAdLoadFailed;
    engine::Event<void(AdValue)>& OnAdPaid;
    engine::Event<void()>& OnAdImpressionRecorded;
    engine::Event<void()>& OnAdClicked;
    engine::Event<void()>& OnAdFullScreenContentOpened;
    engine::Event<void()>& OnAdFullScreenContentClosed;

private:
    explicit BannerView(std::shared_ptr<BannerState> state);
    std::shared_ptr<BannerState> state_;
};

}  // namespace primary_ads
