#pragma once
#include <string>
#include <vector>

namespace primary_ads {

// An ad request. The adapter sends plain requests; keywords are carried but the sandbox
// serves the same whatever they say.
struct AdRequest {
    std::vector<std::string> Keywords;
};

}  // namespace primary_ads
