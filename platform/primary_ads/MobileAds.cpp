/*
 * Exposes the SDK's global calls as static methods that keep no state; initialisation and the
 * event thread setting live in the sandbox.
 */
#include "platform/primary_ads/MobileAds.h"

#include "platform/primary_ads/Sandbox.h"

namespace primary_ads {

void MobileAds::Initialize(std::function<void(InitializationStatus)> initCompleteAction) {
    Sandbox::Get().Initialize(std::move(initCompleteAction));
}

bool MobileAds::RaiseAdEventsOnMainThread() {
    return Sandbox::Get().raiseEventsOnMainThread();
}

void MobileAds::SetRaiseAdEventsOnMainThread(bool value) {
    Sandbox::Get().SetRaiseEventsOnMainThread(value);
}

}  // namespace primary_ads
