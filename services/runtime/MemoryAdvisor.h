#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/android/AndroidJavaObject.h"
#include "platform/engine/Event.h"
#include "services/core/Singleton.h"

namespace Tarnwick::Quality {

// Classifies the device's memory situation from the free share of the app's Java heap and the
// system's available memory, with thresholds from the remote parameter `MemAdvisorMB`, so that
// heavy optional work can be skipped when memory is short. Measures only when asked.
class MemoryAdvisor : public Singleton<MemoryAdvisor> {
public:
    static constexpr const char* kObjectName = "MemoryAdvisor";

    enum class MemoryState : int32_t { OK = 0, ApproachingLimit = 1, Critical = 2 };
    // (new state, available system memory in bytes)
    using MemoryStateChanged = engine::Delegate<void(MemoryState, int64_t)>;

    // With `recalculate` the advisor measures first; otherwise the last measurement's state
    // (OK before any).
    MemoryState GetMemoryState(bool recalculate);
    // Measures, then the available system memory in MB (truncated).
    int64_t AvailableRamMb();
    static void AddOnMemoryStateChanged(MemoryStateChanged callback);
    static void RemoveOnMemoryStateChanged(const MemoryStateChanged& callback);

    void CalculateMemoryState();
    void GC() {}

    void Start() override;
    void OnDestroy() override;

    static const char* ToString(MemoryState state);

    // The remote parameter the thresholds come from. remote/ sits above this folder, so the
    // services' installer hands its manager over through this.
    struct RemoteThresholds {
        std::function<std::string()> read;  // the current `MemAdvisorMB` text
        std::function<void(const engine::Delegate<void(bool, int32_t)>&)> addLoaded, removeLoaded;
    };
    static void UseRemote(RemoteThresholds remote);

    double criticalHeap = 0.2;
    int64_t criticalRamMB = 400;
    double nearCriticalHeap = 0.3;
    int64_t nearCriticalRamMB = 2500;
    int64_t avlRamMb = 1500;
    MemoryState memoryState = MemoryState::OK;
    int sdkVer = -1;

    static engine::Event<void(MemoryState, int64_t)> onMemoryStateChanged;

protected:
    void OnSingletonAwake() override;

private:
    void OnRemoteConfigLoad(bool isUpdatedValues, int32_t tryCount);
    void ReadThresholds();
    bool Measure();  // false when the bridge failed; the state then stays as it was

    bool thresholdsRead = false;
    // Obtained at the first measurement and reused.
    android::AndroidJavaObject clsRuntime, objRuntime;
    android::AndroidJavaObject enginePlayerClass, currentActivity;
    android::AndroidJavaObject systemService;
    android::AndroidJavaObject memoryInfo;
};

}  // namespace Tarnwick::Quality
