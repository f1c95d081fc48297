#pragma once

namespace primary_ads {

// Parameters of a consent information update.
struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
};

}  // namespace primary_ads
