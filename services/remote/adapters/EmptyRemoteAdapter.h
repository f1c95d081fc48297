#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "services/remote/RemoteConfigParameterMap.h"

namespace Tarnwick::RemoteData::Adapters {

// The remote-config adapter of builds without a remote source: it reports (true, 1) at once,
// inside StartLoadRemoteConfig, and ReadConfig only turns every value into its declared type,
// so the getters return the catalogue defaults.
class EmptyRemoteAdapter {
public:
    using RemoteConfigLoadedAction = std::function<void(bool, int32_t)>;

    EmptyRemoteAdapter() = default;

    void StartLoadRemoteConfig(std::map<std::string, RemoteValue> defaultValues,
                               RemoteConfigLoadedAction onLoaded);
    // A value without a reading of its type keeps its value, silently.
    void ReadConfig(RemoteConfigParameterMap& remoteConfigParameters);

    bool IsUpdatedValues() const { return isUpdatedValues; }
    int32_t TryCount() const { return tryCount; }

    // Forwards both values to the report callback when there is one.
    void OnRemoteDataLoaded(bool isUpdatedValues, int32_t tryCount);

private:
    bool isUpdatedValues = true;
    int32_t tryCount = 1;
    RemoteConfigLoadedAction onRemoteConfigLoaded;
};

}  // namespace Tarnwick::RemoteData::Adapters
