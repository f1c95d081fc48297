#pragma once
#include <functional>

#include "platform/primary_ads/InitializationStatus.h"

namespace primary_ads {

// The SDK's global entry points.
class MobileAds {
public:
    // Starts the SDK once; every call's callback hears the adapter status map when the
    // initialisation has completed (later calls soon after, with the same map).
    static void Initialize(std::function<void(InitializationStatus)> initCompleteAction);

    // Ad events (and every other SDK callback) run on a worker thread of the SDK unless this is
    // switched on; then they run on the main loop, before the frame's Update.
    static bool RaiseAdEventsOnMainThread();
    static void SetRaiseAdEventsOnMainThread(bool value);
};

}  // namespace primary_ads
