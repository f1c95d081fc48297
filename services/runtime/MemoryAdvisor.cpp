#include "services/runtime/MemoryAdvisor.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/android.h"
#include "platform/app_services/InvariantNumber.h"
#include "platform/engine/Check.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParseNumber.h"
#include "platform/engine/ResetRegistry.h"
#include "services/analytics/CrashlyticsLogs.h"

namespace Tarnwick::Quality {

engine::Event<void(MemoryAdvisor::MemoryState, int64_t)> MemoryAdvisor::onMemoryStateChanged;

namespace {

const bool kResetRegistered = engine::ResetRegistry::Add([] { MemoryAdvisor::onMemoryStateChanged.Clear(); });

using app_services::InvariantNumber;

MemoryAdvisor::RemoteThresholds& Remote() {
    static MemoryAdvisor::RemoteThresholds remote;
    return remote;
}

constexpr int64_t kBytesPerMB = 1048576;

std::vector<std::string> SplitTrimmed(std::string_view text) {
    std::vector<std::string> parts;
    text = InvariantNumber::Trim(text);
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view part =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        parts.emplace_back(InvariantNumber::Trim(part));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

// The thresholds a remote value may set. A part outside them (a free-heap fraction near 1, a
// RAM figure no device has free) would call every device critical and switch ads off for the
// run, so it fails like an unparsable part and the field keeps its value.
constexpr double kMaxHeapFraction = 0.5;
constexpr int64_t kMaxRamMB = 4096;

// A missing part fails like an unparsable one.
struct ThresholdParts {
    const std::vector<std::string>& parts;
    double Double(size_t i, const char* what) const {
        if (i >= parts.size()) throw std::invalid_argument(std::string(what) + " is missing");
        auto v = InvariantNumber::ParseDouble(parts[i]);
        if (!v) throw std::invalid_argument(std::string(what) + " (" + parts[i] + ") is not a number");
        if (!engine::InRange(*v, 0.0, kMaxHeapFraction))
            throw std::invalid_argument(std::string(what) + " (" + parts[i] + ") is outside 0 to 0.5");
        return *v;
    }
    int64_t Long(size_t i, const char* what) const {
        if (i >= parts.size()) throw std::invalid_argument(std::string(what) + " is missing");
        auto v = InvariantNumber::ParseInt64(parts[i]);
        if (!v) throw std::invalid_argument(std::string(what) + " (" + parts[i] + ") is not a whole number");
        if (!engine::InRange(*v, int64_t{0}, kMaxRamMB))
            throw std::invalid_argument(std::string(what) + " (" + parts[i] + ") is outside 0 to " +
                                        std::to_string(kMaxRamMB) + " MB");
        return *v;
    }
};

void LogFailure(const std::exception& e) {
    engine::Log::Error(std::string("aaa memAdv threshold ") + e.what());
}

}  // namespace

const char* MemoryAdvisor::ToString(MemoryState state) {
    switch (state) {
        case MemoryState::OK:
            return "OK";
        case MemoryState::ApproachingLimit:
            return "ApproachingLimit";
        case MemoryState::Critical:
            return "Critical";
    }
    return "";
}

void MemoryAdvisor::UseRemote(RemoteThresholds remote) {
    Remote() = std::move(remote);
}

void MemoryAdvisor::OnSingletonAwake() {
    ReadThresholds();
}

void MemoryAdvisor::Start() {
    if (RICKSHAW_CHECK(Remote().addLoaded,
                       "MemoryAdvisor.Start: the services were installed without the remote parameters"))
        Remote().addLoaded({this, &MemoryAdvisor::OnRemoteConfigLoad});
    CalculateMemoryState();
}

void MemoryAdvisor::OnDestroy() {
    if (Remote().removeLoaded) Remote().removeLoaded({this, &MemoryAdvisor::OnRemoteConfigLoad});
}

void MemoryAdvisor::OnRemoteConfigLoad(bool, int32_t) {
    if (!gameObject()) return;
    if (Remote().removeLoaded) Remote().removeLoaded({this, &MemoryAdvisor::OnRemoteConfigLoad});
    ReadThresholds();
    CalculateMemoryState();
}

void MemoryAdvisor::ReadThresholds() {
    if (!RICKSHAW_CHECK(
            Remote().read,
            "MemoryAdvisor.ReadThresholds: the services were installed without the remote parameters"))
        return;
    const std::string value = Remote().read();
    thresholdsRead = true;
    const std::vector<std::string> parts = SplitTrimmed(value);
    const ThresholdParts p{parts};
    try {
        criticalHeap = p.Double(0, "criticalHeap");
    } catch (const std::exception& e) {
        LogFailure(e);
        Firebase::CrashlyticsLogs::Log("memAdv criticalHeap, (" + parts[0] + ")" +
                                       std::to_string(criticalHeap));
    }
    if (parts.size() < 2) return;
    try {
        criticalRamMB = p.Long(1, "criticalRamMB");
        nearCriticalHeap = p.Double(2, "nearCriticalHeap");
    } catch (const std::exception& e) {
        LogFailure(e);
    }
    if (parts.size() < 4) return;
    try {
        nearCriticalRamMB = p.Long(3, "nearCriticalRamMB");
    } catch (const std::exception& e) {
        LogFailure(e);
    }
}

bool MemoryAdvisor::Measure() {
    using android::AndroidJavaClass;
    using android::AndroidJavaObject;
    try {
        if (!memoryInfo) {
            sdkVer = AndroidJavaClass("android.os.Build$VERSION").GetStatic<int32_t>("SDK_INT");
            clsRuntime = AndroidJavaClass("java.lang.Runtime");
            objRuntime = clsRuntime.CallStatic<AndroidJavaObject>("getRuntime");
            enginePlayerClass = AndroidJavaClass(android::kEnginePlayerClass);
            currentActivity = enginePlayerClass.GetStatic<AndroidJavaObject>("currentActivity");
            systemService =
                currentActivity.Call<AndroidJavaObject>("getSystemService", std::string("activity"));
            memoryInfo = AndroidJavaObject("android.app.ActivityManager$MemoryInfo");
        }
        systemService.Call("getMemoryInfo", memoryInfo);
        const int64_t maxMemory = objRuntime.Call<int64_t>("maxMemory");
        const int64_t totalMemory = objRuntime.Call<int64_t>("totalMemory");
        const int64_t freeMemory = objRuntime.Call<int64_t>("freeMemory");
        const int64_t availMem = memoryInfo.Get<int64_t>("availMem");

        const int64_t used = totalMemory - freeMemory;
        const double heapFree =
            maxMemory > 0 ? 1.0 - static_cast<double>(used) / static_cast<double>(maxMemory) : 0.0;
        avlRamMb = availMem / kBytesPerMB;

        MemoryState state = MemoryState::OK;
        if (heapFree < criticalHeap || maxMemory - used > availMem || avlRamMb < criticalRamMB)
            state = MemoryState::Critical;
        else if (heapFree < nearCriticalHeap || avlRamMb < nearCriticalRamMB)
            state = MemoryState::ApproachingLimit;

        if (state != memoryState && !onMemoryStateChanged.empty() && gameObject()) {
            if (state != MemoryState::OK)
                engine::Log::Error(std::string("aaa memState=") + ToString(memoryState));
            onMemoryStateChanged.Invoke(state, availMem);
        }
        memoryState = state;
        return true;
    } catch (const std::exception& e) {
        // The bridge objects are fetched again next time.
        memoryInfo = AndroidJavaObject();
        engine::Log::Error(std::string("aaa memAdv measuring failed: ") + e.what());
        return false;
    }
}

void MemoryAdvisor::CalculateMemoryState() {
    // The remote-config manager that the first threshold reading creates measures at once, from
    // inside that reading: it must see the parameter's thresholds, not the field initialisers.
    if (!thresholdsRead) ReadThresholds();
    Measure();
}

MemoryAdvisor::MemoryState MemoryAdvisor::GetMemoryState(bool recalculate) {
    if (recalculate) CalculateMemoryState();
    return memoryState;
}

int64_t MemoryAdvisor::AvailableRamMb() {
    CalculateMemoryState();
    return avlRamMb;
}

void MemoryAdvisor::AddOnMemoryStateChanged(MemoryStateChanged callback) {
    onMemoryStateChanged.Add(callback);
}

void MemoryAdvisor::RemoveOnMemoryStateChanged(const MemoryStateChanged& callback) {
    onMemoryStateChanged.Remove(callback);
}

}  // namespace Tarnwick::Quality
