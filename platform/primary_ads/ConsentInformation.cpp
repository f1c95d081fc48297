/*
 * Forwards consent queries and updates to the sandbox, which holds the current statuses; only the
 * decision whether ads may be requested is made here.
 */
#include "platform/primary_ads/ConsentInformation.h"

#include "platform/primary_ads/Sandbox.h"

namespace primary_ads {

void ConsentInformation::Update(const ConsentRequestParameters& request, UpdateCallback callback) {
    Sandbox::Get().UpdateConsent(request, std::move(callback));
}

// The return type is qualified because the method's own name hides the enum inside the class.
primary_ads::ConsentStatus ConsentInformation::ConsentStatus() {
    return Sandbox::Get().consentStatus();
}

primary_ads::PrivacyOptionsRequirementStatus ConsentInformation::PrivacyOptionsRequirementStatus() {
    return Sandbox::Get().privacyOptionsStatus();
}

bool ConsentInformation::CanRequestAds() {
    primary_ads::ConsentStatus status = ConsentStatus();
    // Unknown and Required both answer false.
    return status == primary_ads::ConsentStatus::Obtained ||
           status == primary_ads::ConsentStatus::NotRequired;
}

void ConsentInformation::Reset() {
    Sandbox::Get().ResetConsent();
}

}  // namespace primary_ads
