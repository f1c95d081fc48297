/*
 * Writes ad errors as JSON text, with the load error extending the base error's output.
 */
#include "platform/primary_ads/AdError.h"

#include <nlohmann/json.hpp>

#include "platform/primary_ads/LoadAdError.h"

namespace primary_ads {

std::string AdError::ToString() const {
    nlohmann::ordered_json j;
    j["Code"] = code_;
    j["Message"] = message_;
    j["Domain"] = domain_;
    return j.dump();
}

std::string LoadAdError::ToString() const {
    // Parsing the base text back keeps its fields first, in their order.
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(AdError::ToString());
    j["Response Info"] = nlohmann::ordered_json::parse(response_.ToString());
    return j.dump();
}

}  // namespace primary_ads
