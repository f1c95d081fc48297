/*
 * Answers a load request on the spot with two fixed member values and fetches nothing. The
 * callback is stored before it is called and stays stored, so a later direct call of
 * OnRemoteDataLoaded reports again.
 */
#include "services/remote/adapters/EmptyRemoteAdapter.h"

#include <exception>

#include "services/remote/adapters/RemoteValueConverter.h"

namespace Tarnwick::RemoteData::Adapters {

void EmptyRemoteAdapter::StartLoadRemoteConfig(std::map<std::string, RemoteValue>,
                                               RemoteConfigLoadedAction onLoaded) {
    onRemoteConfigLoaded = std::move(onLoaded);
    // Synchronous: the manager's report step runs before this call returns.
    if (onRemoteConfigLoaded) OnRemoteDataLoaded(isUpdatedValues, tryCount);
}

void EmptyRemoteAdapter::OnRemoteDataLoaded(bool updated, int32_t count) {
    if (onRemoteConfigLoaded) onRemoteConfigLoaded(updated, count);
}

void EmptyRemoteAdapter::ReadConfig(RemoteConfigParameterMap& remoteConfigParameters) {
    for (RemoteConfigParameter& p : remoteConfigParameters) {
        try {
            // Convert throws before the assignment takes place, so a refused value leaves the
            // parameter untouched and the loop goes on with the next one.
            p.Value = RemoteValueConverter::Convert(p.Value, p.ParameterType);
        } catch (const std::exception&) {
            // Kept as it was, and not logged.
        }
    }
}

}  // namespace Tarnwick::RemoteData::Adapters
