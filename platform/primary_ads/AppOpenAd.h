/*
 * Declares the app-open kind of full-screen ad, adding a typed load callback and a Show without
 * arguments to the events and one-time use of its base.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/primary_ads/AdRequest.h"
#include "platform/primary_ads/FullScreenAd.h"

namespace primary_ads {

class AppOpenAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<LoadAdError>)>;

    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show();

private:
    using FullScreenAd::FullScreenAd;
};

}  // namespace primary_ads
