#include "platform/primary_ads/ResponseInfo.h"

#include <nlohmann/json.hpp>

namespace primary_ads {

// Uses ordered_json so the keys keep this insertion order; plain json would sort them.
std::string ResponseInfo::ToString() const {
    nlohmann::ordered_json j;
    j["Response ID"] = responseId_;
    j["Mediation Adapter Class Name"] = adapterClassName_;
    j["Ad Unit ID"] = adUnitId_;
    return j.dump();
}

}  // namespace primary_ads
