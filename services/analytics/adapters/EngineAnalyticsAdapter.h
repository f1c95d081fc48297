#pragma once
#include "services/analytics/BaseAnalyticsAdapter.h"

namespace Tarnwick::Analytics::Adapter {

// The engine's own analytics service: this build has none behind it, so events stop here.
class EngineAnalyticsAdapter : public BaseAnalyticsAdapter {
public:
    using BaseAnalyticsAdapter::SendEvent;
    void SendEvent(const std::string&, const std::string&, const std::string&) override {}
    void SendEvent(const std::string&, const std::string&, int32_t) override {}
    void SendEvent(const std::string&) override {}
};

}  // namespace Tarnwick::Analytics::Adapter
