/*
 * Connects the catalogue, the adapter and the listeners. On waking, the manager fills its
 * parameters with defaults and starts the adapter; each report then overwrites the parameters and
 * is passed on to the listeners. Getters can be used from the moment the defaults are in, and
 * return those until a report brings other values.
 */
#include "services/remote/RemoteConfigManager.h"

#include "platform/engine/ResetRegistry.h"
#include "services/remote/RemoteConfigCatalogue.h"
#include "services/remote/adapters/FirebaseRemoteAdapter.h"

namespace Tarnwick::RemoteData {

engine::Event<void(bool, int32_t)> RemoteConfigManager::onRemoteConfigLoaded;

namespace {
// The event is static and outlives any one manager, so a reset has to drop its listeners
// separately.
const bool kResetRegistered =
    engine::ResetRegistry::Add([] { RemoteConfigManager::onRemoteConfigLoaded.Clear(); });

// Null stands for both a missing parameter and a value of another type; the getters turn it into
// their fallback.
template <class V>
const V* ValueAs(const RemoteConfigParameter* p) {
    return p ? std::get_if<V>(&p->Value) : nullptr;
}
}  // namespace

RemoteConfigManager::RemoteConfigManager() = default;
RemoteConfigManager::~RemoteConfigManager() = default;

void RemoteConfigManager::OnSingletonAwake() {
    // Must come before the load starts: the adapter is handed defaultValues, and a report writes
    // into the parameters created here.
    InitDefaultgParameters();
    configLoader = std::make_shared<Adapters::FirebaseRemoteAdapter>();
    // The adapter may report after this component is gone; the Ref reads null then.
    engine::Ref<RemoteConfigManager> self(this);
    configLoader->StartLoadRemoteConfig(defaultValues, [self](bool isUpdatedValues, int32_t tryCount) {
        if (RemoteConfigManager* m = self.get()) m->OnRemoteConfigLoaded(isUpdatedValues, tryCount);
    });
}

void RemoteConfigManager::InitDefaultgParameters() {
    remoteConfigParameters.Clear();
    defaultValues.clear();
    for (const RemoteConfigCatalogueRow& row : RemoteConfigCatalogue()) {
        RemoteValue value = row.MakeDefault();
        // Copied here first, since the next line moves the value away.
        defaultValues.emplace(row.Key(), value);
        remoteConfigParameters.Add(RemoteConfigParameter(row.Key(), std::move(value), row.name, row.type));
    }
}

const RemoteConfigParameter* RemoteConfigManager::GetParameter(
    RemoteConfigParameterName parameterName) const {
    return remoteConfigParameters.Find(parameterName);
}

int64_t RemoteConfigManager::GetLongValue(RemoteConfigParameterName parameterName) const {
    const int64_t* v = ValueAs<int64_t>(GetParameter(parameterName));
    return v ? *v : DefaultLongParameter;
}

double RemoteConfigManager::GetDoubleValue(RemoteConfigParameterName parameterName) const {
    const double* v = ValueAs<double>(GetParameter(parameterName));
    return v ? *v : DefaultDoubleParameter;
}

std::string RemoteConfigManager::GetStringValue(RemoteConfigParameterName parameterName) const {
    const std::string* v = ValueAs<std::string>(GetParameter(parameterName));
    return v ? *v : DefaultStringParameter;
}

bool RemoteConfigManager::GetBoolValue(RemoteConfigParameterName parameterName) const {
    const bool* v = ValueAs<bool>(GetParameter(parameterName));
    return v ? *v : false;
}

void RemoteConfigManager::AddListener(RemoteConfigLoadedAction action) {
    onRemoteConfigLoaded.Add(action);
    // Before the first report the action is only subscribed; afterwards a late subscriber need not
    // wait for another report.
    if (action && isLoaded && configLoader) action(configLoader->IsUpdatedValues(), configLoader->TryCount());
}

void RemoteConfigManager::RemoveListener(const RemoteConfigLoadedAction& action) {
    if (!onRemoteConfigLoaded.empty()) onRemoteConfigLoaded.Remove(action);
}

void RemoteConfigManager::OnRemoteConfigLoaded(bool isUpdatedValues, int32_t tryCount) {
    // An instance that is not the registered one ignores the report. For the others the order
    // matters: values first, then isLoaded, then the listeners, so that a listener already reads
    // the new values.
    if (!IsRegisteredInstance()) return;
    if (configLoader) configLoader->ReadConfig(remoteConfigParameters);
    isLoaded = true;
    onRemoteConfigLoaded.Invoke(isUpdatedValues, tryCount);
}

}  // namespace Tarnwick::RemoteData
