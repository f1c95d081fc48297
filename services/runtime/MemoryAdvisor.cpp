/*
 * Measures the Java heap and the system memory through the Android bridge, sorts the result into
 * three states and tells listeners when the state changes. Thresholds are read when the singleton
 * awakes and again when an updated remote configuration arrives, which also triggers a new
 * measurement. Measuring happens on the calling thread, at start, on a configuration report or
 * when a caller asks for it. The listeners sit in a static event, so they can subscribe without an
 * instance.
 */
#include "services/runtime/MemoryAdvisor.h"

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/android.h"
#include "platform/engine/Check.h"
#include "platform/engine/Log.h"
#include "platform/engine/ResetRegistry.h"
#include "services/analytics/CrashlyticsLogs.h"
#include "services/runtime/MemoryThresholds.h"

namespace Tarnwick::Quality {

engine::Event<void(MemoryAdvisor::MemoryState, int64_t)> MemoryAdvisor::onMemoryStateChanged;

namespace {

// The event is static and its delegates point at objects, so a reset has to drop them.
const bool kResetRegistered = engine::ResetRegistry::Add([] { MemoryAdvisor::onMemoryStateChanged.Clear(); });

MemoryAdvisor::RemoteThresholds& Remote() {
    static MemoryAdvisor::RemoteThresholds remote;
    return remote;
}

constexpr int64_t kBytesPerMB = 1048576;

void LogFailure(const std::string& what) {
    engine::Log::Error("aaa memAdv threshold " + what);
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

// Has to run before the advisor is created, because awaking already reads the thresholds and
// subscribes through these functions.
void MemoryAdvisor::UseRemote(RemoteThresholds remote) {
    Remote() = std::move(remote);
}

void MemoryAdvisor::OnSingletonAwake() {
    ReadThresholds();
    // Listening from creation, not from the first frame: the ads controller creates the advisor
    // before it listens itself, so the thresholds of an updated configuration are in force
    // before the controller's first full-screen decision on it (the launch app-open ad).
    if (RICKSHAW_CHECK(Remote().addLoaded,
                       "MemoryAdvisor.Awake: the services were installed without the remote parameters"))
        Remote().addLoaded({this, &MemoryAdvisor::OnRemoteConfigLoad});
}

void MemoryAdvisor::Start() {
    CalculateMemoryState();
}

void MemoryAdvisor::OnDestroy() {
    if (Remote().removeLoaded) Remote().removeLoaded({this, &MemoryAdvisor::OnRemoteConfigLoad});
}

void MemoryAdvisor::OnRemoteConfigLoad(bool isUpdatedValues, int32_t) {
    if (!gameObject()) return;
    // A failed fetch brings no thresholds: the listener stays for the fetch that does.
    if (isUpdatedValues) {
        if (Remote().removeLoaded) Remote().removeLoaded({this, &MemoryAdvisor::OnRemoteConfigLoad});
        ReadThresholds();
    }
    // Runs after a failed fetch too, then with the thresholds already in force.
    CalculateMemoryState();
}

void MemoryAdvisor::ReadThresholds() {
    if (!RICKSHAW_CHECK(
            Remote().read,
            "MemoryAdvisor.ReadThresholds: the services were installed without the remote parameters"))
        return;
    const std::string value = Remote().read();
    // Set only after the read call returns. A measurement made from inside that call still finds
    // it false and reads the thresholds itself.
    thresholdsRead = true;
    // Starts from the values in force, so a threshold that Read leaves untouched keeps its earlier
    // value.
    MemoryThresholds t{criticalHeap, criticalRamMB, nearCriticalHeap, nearCriticalRamMB};
    for (const MemoryThresholds::Failure& f : t.Read(value)) {
        LogFailure(f.what);
        // Only a failure of the first part goes to the crash log, with the heap threshold as it
        // was before the assignments below.
        if (f.part == 0)
            Firebase::CrashlyticsLogs::Log("memAdv criticalHeap, (" + f.text + ")" +
                                           std::to_string(criticalHeap));
    }
    criticalHeap = t.criticalHeap;
    criticalRamMB = t.criticalRamMB;
    nearCriticalHeap = t.nearCriticalHeap;
    nearCriticalRamMB = t.nearCriticalRamMB;
}

bool MemoryAdvisor::Measure() {
    using android::AndroidJavaClass;
    using android::AndroidJavaObject;
    try {
        // memoryInfo is assigned last and so marks the whole set as complete: if a lookup throws
        // halfway, the next measurement repeats them all.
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
        // The share is taken of the maximum the heap may grow to, not of its current size. With a
        // maximum of 256 MB, a total of 128 and 32 free, 96 are used and 0.625 is free. A maximum
        // of 0 counts as no free heap.
        const double heapFree =
            maxMemory > 0 ? 1.0 - static_cast<double>(used) / static_cast<double>(maxMemory) : 0.0;
        avlRamMb = availMem / kBytesPerMB;

        MemoryState state = MemoryState::OK;
        // The middle test asks whether the system could still supply all the heap's remaining
        // growth. With a maximum of 512 MB, 100 used and 405 available, 412 could still be
        // claimed, so the state is critical although 405 passes the default limit of 400. The
        // comparisons are strict: exactly 400 is not below it.
        if (heapFree < criticalHeap || maxMemory - used > availMem || avlRamMb < criticalRamMB)
            state = MemoryState::Critical;
        else if (heapFree < nearCriticalHeap || avlRamMb < nearCriticalRamMB)
            state = MemoryState::ApproachingLimit;

        if (state != memoryState && !onMemoryStateChanged.empty() && gameObject()) {
            if (state != MemoryState::OK)
                engine::Log::Error(std::string("aaa memState=") + ToString(memoryState));
            onMemoryStateChanged.Invoke(state, availMem);
        }
        // Stored after the listeners have run: during the event they have to use the state passed
        // to them, as this field still holds the previous one.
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

// When the bridge fails this returns the previous number, or the initial 1500 if no measurement
// has succeeded yet.
int64_t MemoryAdvisor::AvailableRamMb() {
    CalculateMemoryState();
    return avlRamMb;
}

void MemoryAdvisor::AddOnMemoryStateChanged(MemoryStateChanged callback) {
    onMemoryStateChanged.Add(callback);
}

// Callers may pass a newly built delegate of the same object and method, as the warning dialog
// does.
void MemoryAdvisor::RemoveOnMemoryStateChanged(const MemoryStateChanged& callback) {
    onMemoryStateChanged.Remove(callback);
}

}  // namespace Tarnwick::Quality
