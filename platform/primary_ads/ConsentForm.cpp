/*
 * Hands both consent form requests to the sandbox, moving the callback along; Sandbox::Get is
 * used, so no null check is needed.
 */
#include "platform/primary_ads/ConsentForm.h"

#include "platform/primary_ads/Sandbox.h"

namespace primary_ads {

void ConsentForm::LoadAndShowConsentFormIfRequired(DismissedCallback callback) {
    Sandbox::Get().ShowConsentForm(std::move(callback));
}

void ConsentForm::ShowPrivacyOptionsForm(DismissedCallback callback) {
    Sandbox::Get().ShowPrivacyOptionsForm(std::move(callback));
}

}  // namespace primary_ads
