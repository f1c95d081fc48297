#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "platform/json.h"
#include "services/remote/RemoteConfigParameterMap.h"

namespace Tarnwick::RemoteData::Adapters {

// A remote-config adapter that takes its values from the app's own promotion descriptor: the
// "RemoteAndroid" object the cross-promotion controller delivers, one member per parameter key
// holding the value under "value". It reports (true, 1) when a fresh (not cached) descriptor has
// been applied, or from a fallback: at the dispatcher's next scan when the data was already
// there at start, else 35 s after start with (false, 1). A cached descriptor only refreshes the
// values the next ReadConfig sees. Main loop only. Held by a shared_ptr: the queued fallback
// keeps it alive until it has run.
class SelfRemoteLoader : public std::enable_shared_from_this<SelfRemoteLoader> {
public:
    using RemoteConfigLoadedAction = std::function<void(bool, int32_t)>;

    static constexpr float kFallbackDelay = 35.0f;

    SelfRemoteLoader() = default;
    SelfRemoteLoader(const SelfRemoteLoader&) = delete;
    SelfRemoteLoader& operator=(const SelfRemoteLoader&) = delete;
    ~SelfRemoteLoader();

    // The defaults are not needed: the catalogue already holds them.
    void StartLoadRemoteConfig(std::map<std::string, RemoteValue> defaultValues,
                               RemoteConfigLoadedAction onLoaded);
    // Writes the descriptor's value into every parameter it names; the others are kept (in their
    // declared type). A member of the wrong kind reads as "", 0, 0.0 or the text rule for bools.
    void ReadConfig(RemoteConfigParameterMap& remoteConfigParameters);

    bool IsUpdatedValues() const { return isUpdatedValues; }
    int32_t TryCount() const { return tryCount; }

    // The cross-promotion controller's remote-data event.
    void OnRemoteDataLoaded(bool isCached);

    // The promotion controller's descriptor data. promo/ sits above this folder, so the
    // services' installer hands the controller over through this.
    struct Source {
        std::function<engine::JsonNode()> remoteData;  // the "RemoteAndroid" object as delivered
        std::function<bool()> isLoaded;                // delivered at least once
        engine::Event<void(bool)>* loaded = nullptr;   // raised with whether it came from the cache
    };
    static void UseSource(Source source);

    // The hosted adapter's parsing (comma as decimal point, invariant syntax, finite values).
    static bool InvariantParseDouble(const std::string& stringValue, double& value);
    // Not consulted: every condition matches.
    bool isConditionMatched(const engine::JsonNode&) const { return true; }

private:
    void Subscribe();
    void FallbackAction();

    bool isInisialized = false;
    bool onceActionFired = false;
    bool isUpdatedValues = false;
    int32_t tryCount = 0;
    RemoteConfigLoadedAction onRemoteConfigLoaded;
    engine::JsonNode mRemoteNode;
    // The subscription to the controller's event, kept so that it can be removed again.
    engine::Delegate<void(bool)> remoteDataSubscription;
};

}  // namespace Tarnwick::RemoteData::Adapters
