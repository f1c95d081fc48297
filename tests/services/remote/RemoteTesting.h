#pragma once
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/app_services.h"
#include "platform/engine.h"
#include "services/remote/RemoteConfigManager.h"
#include "tests/support/Harness.h"

namespace rickshaw_test {

// One report a remote-config listener heard.
struct Report {
    bool isUpdatedValues;
    int32_t tryCount;
    double at = 0;  // real time since start-up
    bool onMainThread = true;
    bool operator==(const Report& o) const {
        return isUpdatedValues == o.isUpdatedValues && tryCount == o.tryCount;
    }
};

struct ReportRecorder {
    std::vector<Report> reports;
    void OnLoaded(bool isUpdatedValues, int32_t tryCount) {
        reports.push_back({isUpdatedValues, tryCount, engine::Time::realtimeSinceStartupAsDouble(),
                           engine::MainThread::IsMainThread()});
    }
    Tarnwick::RemoteData::RemoteConfigManager::RemoteConfigLoadedAction Action() {
        return {this, &ReportRecorder::OnLoaded};
    }
};

// Runs frames of `step` virtual seconds until `done` holds; each frame waits for the services'
// worker threads (their transfers take real time while the clock is virtual), or, where the
// harness is told not to wait, lets them have a little wall time. False when `done` did not
// hold within `virtualLimit` seconds.
inline bool PumpUntil(engine::testing::Harness& h, const std::function<bool()>& done,
                      double virtualLimit = 120, double step = 0.02) {
    const double end = engine::Time::realtimeSinceStartupAsDouble() + virtualLimit;
    while (!done()) {
        if (engine::Time::realtimeSinceStartupAsDouble() > end) return false;
        h.Frame(step);
        if (!h.waitsForWorkers()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Writes `json` as the remote-config document of this test and points the service at it.
inline void ServeDocument(engine::testing::Harness& h, const std::string& json) {
    const std::string path = h.dataDir() + "/remote-config.json";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << json;
    app_services::RemoteConfig::SetConfigUrl("file://" + path);
}

}  // namespace rickshaw_test
