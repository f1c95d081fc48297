#pragma once
#include <cstdint>
#include <string>

namespace primary_ads {

// The revenue of one paid event.
struct AdValue {
    enum class PrecisionType { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

    PrecisionType Precision = PrecisionType::Unknown;
    int64_t Value = 0;  // micros of CurrencyCode
    std::string CurrencyCode;

    bool operator==(const AdValue&) const = default;
};

}  // namespace primary_ads
