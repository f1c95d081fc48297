#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "services/core/Singleton.h"
#include "services/remote/RemoteConfigParameterMap.h"

namespace Tarnwick::RemoteData {

namespace Adapters {
class FirebaseRemoteAdapter;
}

// Owns the remote parameters with their built-in defaults, starts the hosted remote-config adapter,
// copies its values into the parameters at every report and announces each report. Getters never
// fail: a missing parameter or one of another type gives the getter's fallback.
class RemoteConfigManager : public Singleton<RemoteConfigManager> {
public:
    static constexpr const char* kObjectName = "RemoteConfigManager";

    // (isUpdatedValues: a fetch has succeeded, tryCount: fetch attempts started so far)
    using RemoteConfigLoadedAction = engine::Delegate<void(bool, int32_t)>;

    static constexpr int64_t DefaultLongParameter = 1;
    static constexpr double DefaultDoubleParameter = 1.0;
    static constexpr const char* DefaultStringParameter = "";

    RemoteConfigManager();
    RemoteConfigManager(const RemoteConfigManager&) = delete;
    ~RemoteConfigManager() override;

    bool IsLoaded() const { return isLoaded; }

    int64_t GetLongValue(RemoteConfigParameterName parameterName) const;
    double GetDoubleValue(RemoteConfigParameterName parameterName) const;
    std::string GetStringValue(RemoteConfigParameterName parameterName) const;
    bool GetBoolValue(RemoteConfigParameterName parameterName) const;

    // Subscribes `action`; once loaded it is also called at once with the adapter's last report.
    void AddListener(RemoteConfigLoadedAction action);
    // Matched by target object and operation; safe from inside the listener itself.
    void RemoveListener(const RemoteConfigLoadedAction& action);

    // Listeners in subscription order; never cleared by the manager (only by a world reset).
    static engine::Event<void(bool, int32_t)> onRemoteConfigLoaded;

    const std::map<std::string, RemoteValue>& defaultValueMap() const { return defaultValues; }
    Adapters::FirebaseRemoteAdapter* adapter() const { return configLoader.get(); }

protected:
    void OnSingletonAwake() override;

private:
    const RemoteConfigParameter* GetParameter(RemoteConfigParameterName parameterName) const;
    void InitDefaultgParameters();
    void OnRemoteConfigLoaded(bool isUpdatedValues, int32_t tryCount);

    bool isLoaded = false;
    RemoteConfigParameterMap remoteConfigParameters;
    std::map<std::string, RemoteValue> defaultValues;
    std::shared_ptr<Adapters::FirebaseRemoteAdapter> configLoader;
};

}  // namespace Tarnwick::RemoteData
