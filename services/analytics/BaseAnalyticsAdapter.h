#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app_services/Parameter.h"
#include "platform/engine/Behaviour.h"

namespace Tarnwick::Analytics {

// An analytics back-end on the dispatcher's object. The four event shapes do nothing here; an
// adapter overrides those its back-end takes.
class BaseAnalyticsAdapter : public engine::Behaviour {
public:
    virtual void SendEvent(const std::string& eventName, const std::string& valueName,
                           const std::string& value) {}
    virtual void SendEvent(const std::string& eventName, const std::string& valueName, int32_t value) {}
    virtual void SendEvent(const std::string& eventName) {}
    virtual void SendEvent(const std::string& eventName,
                           const std::vector<app_services::Parameter>& parameters) {}
};

}  // namespace Tarnwick::Analytics
