#pragma once
#include <functional>
#include <optional>

#include "platform/primary_ads/FormError.h"

namespace primary_ads {

// The consent and privacy options forms, shown as full-screen overlays.
class ConsentForm {
public:
    using DismissedCallback = std::function<void(std::optional<FormError>)>;

    // Shows the consent form when the consent status is Required; `callback` hears when the form
    // is dismissed (or at once when no form is needed), with an error or nothing.
    static void LoadAndShowConsentFormIfRequired(DismissedCallback callback);
    // Shows the privacy options form; an error when the options are not required.
    static void ShowPrivacyOptionsForm(DismissedCallback callback);
};

}  // namespace primary_ads
