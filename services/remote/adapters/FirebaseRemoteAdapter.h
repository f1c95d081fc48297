#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Event.h"
#include "services/remote/RemoteConfigParameterMap.h"

namespace Tarnwick::RemoteData::Adapters {

// The remote-config adapter over the hosted app-services SDK: once the services start-up check
// reports the SDK available it registers the catalogue defaults, fetches and activates fresh
// values and reports; a failed fetch is retried every 40 s until one succeeds. A fallback timer
// reports the defaults when nothing arrived 35 s after start (10 s when memory is critical).
//
// The fetch continuation runs on a worker thread of the SDK; it only reads the fetch information,
// sets `isUpdatedValues` and queues work on the dispatcher. Everything else runs on the main loop.
// Held by a shared_ptr: queued work keeps the adapter alive until it has run.
class FirebaseRemoteAdapter : public std::enable_shared_from_this<FirebaseRemoteAdapter> {
public:
    using RemoteConfigLoadedAction = std::function<void(bool, int32_t)>;

    // Values longer than this are refused like unparsable ones (a remote text is not a payload).
    static constexpr size_t kMaxValueBytes = 256 * 1024;
    static constexpr float kRetryDelay = 40.0f;
    static constexpr float kReportDelay = 0.5f;
    static constexpr float kFallbackDelay = 35.0f;
    static constexpr float kFallbackDelayCritical = 10.0f;

    FirebaseRemoteAdapter();
    FirebaseRemoteAdapter(const FirebaseRemoteAdapter&) = delete;
    FirebaseRemoteAdapter& operator=(const FirebaseRemoteAdapter&) = delete;
    ~FirebaseRemoteAdapter();

    void StartLoadRemoteConfig(std::map<std::string, RemoteValue> defaultValues,
                               RemoteConfigLoadedAction onLoaded);
    // Writes the service's value into every parameter it can read; the others keep theirs.
    void ReadConfig(RemoteConfigParameterMap& remoteConfigParameters);

    bool IsUpdatedValues() const { return isUpdatedValues.load(); }
    int32_t TryCount() const { return tryCount; }

    // The thread the last fetch attempt completed on (a worker of the SDK, never the main loop).
    std::thread::id fetchCompleteThread() const { return lastFetchCompleteThread.load(); }

    // Comma as decimal point, trimmed, then the invariant culture's full number syntax; finite
    // values only.
    static bool InvariantParseDouble(const std::string& stringValue, double& value);

private:
    void InitializeFirebase();
    void InitializeFirebase(const std::map<std::string, RemoteValue>& defaultValues);
    void FetchData();
    void FetchComplete();  // worker thread
    bool WorldEnded() const;
    void Report();
    void TryAgainToLoad();
    void FallbackAction();
    static void log(const std::string& text);

    // The world this adapter belongs to; worker-thread work of an ended world is dropped.
    const uint64_t generation;
    bool isInisialized = false;
    bool onceActionFired = false;
    std::atomic<bool> isUpdatedValues{false};
    std::atomic<std::thread::id> lastFetchCompleteThread{};
    int32_t tryCount = 0;
    RemoteConfigLoadedAction onRemoteConfigLoaded;
    std::map<std::string, RemoteValue> defaultValues;
    // The subscription to the services start-up event, kept so that it can be removed again.
    engine::Delegate<void()> initializeSubscription;
};

}  // namespace Tarnwick::RemoteData::Adapters
