#pragma once
#include <string>

namespace primary_ads {

// What a rewarded ad grants once it has been watched long enough.
struct Reward {
    std::string Type;
    double Amount = 0;

    bool operator==(const Reward&) const = default;
};

}  // namespace primary_ads
