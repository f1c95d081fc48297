#pragma once
#include <string>

#include "platform/primary_ads/ConsentStatus.h"
#include "platform/primary_ads/PrivacyOptionsRequirementStatus.h"

namespace primary_ads {

// The consent statuses remembered across runs, in a small JSON file in the persistent data
// folder. A missing or unreadable file reads as Unknown.
class ConsentStore {
public:
    struct Values {
        ConsentStatus consent = ConsentStatus::Unknown;
        PrivacyOptionsRequirementStatus privacyOptions = PrivacyOptionsRequirementStatus::Unknown;
    };

    static std::string FilePath();
    static Values Read();
    static void Write(const Values& values);
    static void Erase();
};

}  // namespace primary_ads
