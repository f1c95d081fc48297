#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/primary_ads/AdPosition.h"
#include "platform/primary_ads/AdSize.h"
#include "platform/primary_ads/AdValue.h"
#include "platform/primary_ads/LoadAdError.h"
#include "platform/primary_ads/ResponseInfo.h"

namespace primary_ads {

// A banner view as the sandbox keeps it; shared by the BannerView handle (owner) and the
// sandbox (weakly). Fields other than the events change only under the sandbox's lock.
struct BannerState {
    BannerState(std::string unit, AdSize adSize) : adUnitId(std::move(unit)), size(adSize) {}

    uint64_t id = 0;  // overlay id
    const std::string adUnitId;
    AdSize size;
    std::optional<AdPosition> position;  // empty: placed at (x, y)
    int x = 0, y = 0;

    bool visible = true;  // not hidden
    bool loaded = false;
    std::atomic<bool> destroyed{false};  // also read by events on the worker thread
    bool impressed = false;              // the current ad has recorded its impression
    bool clickedByViewer = false;        // the scripted viewer tapped the current ad
    double onScreenSince = 0;            // real time the current ad became visible
    ResponseInfo response;

    engine::Event<void()> OnBannerAdLoaded;
    engine::Event<void(LoadAdError)> OnBannerAdLoadFailed;
    engine::Event<void(AdValue)> OnAdPaid;
    engine::Event<void()> OnAdImpressionRecorded;
    engine::Event<void()> OnAdClicked;
    engine::Event<void()> OnAdFullScreenContentOpened;
    engine::Event<void()> OnAdFullScreenContentClosed;
};

}  // namespace primary_ads
