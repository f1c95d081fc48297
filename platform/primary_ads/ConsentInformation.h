#pragma once
#include <functional>
#include <optional>

#include "platform/primary_ads/ConsentRequestParameters.h"
#include "platform/primary_ads/ConsentStatus.h"
#include "platform/primary_ads/FormError.h"
#include "platform/primary_ads/PrivacyOptionsRequirementStatus.h"

namespace primary_ads {

// The user's consent state as the SDK knows it. It is remembered across runs in the persistent
// data folder, so a user who consented once can request ads at the next start at once.
class ConsentInformation {
public:
    using UpdateCallback = std::function<void(std::optional<FormError>)>;

    // Asks the (sandbox) consent service for the current requirement; `callback` hears an error
    // or nothing. Statuses change just before the callback runs.
    static void Update(const ConsentRequestParameters& request, UpdateCallback callback);

    static primary_ads::ConsentStatus ConsentStatus();
    static primary_ads::PrivacyOptionsRequirementStatus PrivacyOptionsRequirementStatus();
    // True once consent was obtained or is not required.
    static bool CanRequestAds();
    // Forgets the remembered consent (a fresh install).
    static void Reset();
};

}  // namespace primary_ads
