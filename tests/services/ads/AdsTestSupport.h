#pragma once
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/android.h"
#include "platform/app_services.h"
#include "platform/engine.h"
#include "platform/primary_ads.h"
#include "tests/support/Harness.h"

namespace ads_test {

// Runs frames of real time until `done` holds or `limit` seconds have passed. The harness's
// frames wait for the hosted services' worker threads (dependency check, remote-config
// transfer) that run on the wall clock.
inline bool AdvanceUntil(engine::testing::Harness& h, const std::function<bool()>& done, double limit = 30,
                         double step = 1.0 / 30.0) {
    for (double t = 0; t < limit; t += step) {
        if (done()) return true;
        h.Frame(step);
    }
    return done();
}

// The sandbox network configured from JSON text (unknown units fill with the defaults given).
inline void ConfigureSandbox(const std::string& json) {
    primary_ads::Sandbox::Get().Configure(primary_ads::SandboxConfig::Parse(json));
}

// The remote configuration serves no values, so every parameter reads the catalogue's
// built-in default (the shipped document is tuned and would change the rules under test).
inline void ServeBuiltInDefaults() {
    const std::string path = engine::Application::persistentDataPath() + "/built-in-defaults.json";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "{}";
    app_services::RemoteConfig::SetConfigUrl("file://" + path);
}

inline void SetCountry(const char* sim) {
    android::DeviceProfile p = android::DeviceProfile::Current();
    p.simCountryIso = sim ? std::optional<std::string>(sim) : std::nullopt;
    p.networkCountryIso = std::nullopt;
    p.availableMemoryMB = 2048;
    android::DeviceProfile::Set(p);
}

}  // namespace ads_test
