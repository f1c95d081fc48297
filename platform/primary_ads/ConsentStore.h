#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/primary_ads/ConsentStatus.h"
#include "platform/primary_ads/PrivacyOptionsRequirementStatus.h"

namespace primary_ads {

// The consent statuses remembered across runs, in a small JSON file in the persistent data
// folder, read and written through AtomicFile. A missing or unreadable file reads as Unknown.
class ConsentStore {
public:
    static constexpr size_t kMaxBytes = 64u << 10;  // a record is two numbers
    struct Values {
        ConsentStatus consent = ConsentStatus::Unknown;
        PrivacyOptionsRequirementStatus privacyOptions = PrivacyOptionsRequirementStatus::Unknown;
    };

    static std::string FilePath();
    static Values Read();
    static Values Parse(std::string_view text);  // what is not a valid record reads as Unknown
    static void Write(const Values& values);
    static void Erase();
};

}  // namespace primary_ads
