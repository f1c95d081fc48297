#pragma once
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "services/core/ServiceKeys.h"

// Counts app launches: each start adds one to the persisted "appLaunchCount" and saves at once.
class UseOfRemoteConfig : public engine::Behaviour {
public:
    static constexpr const char* kLaunchCountKey = Tarnwick::ServiceKeys::kAppLaunchCount;

    int32_t appLaunchCount = 0;

    void Start() override;
    void showRateUs() {}
};
