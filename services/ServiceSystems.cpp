#include "services/ServiceSystems.h"

#include "platform/app_services/App.h"
#include "platform/engine/InstallSystem.h"
#include "platform/primary_ads/Sandbox.h"
#include "platform/social_analytics.h"
#include "services/core/UtilitiesObject.h"
#include "services/promo/CrossPromoController.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/remote/adapters/SelfRemoteLoader.h"
#include "services/runtime/MemoryAdvisor.h"

namespace Tarnwick {

namespace {

// The calls that go up the service folders: the memory advisor reads a remote parameter and
// the self remote loader reads the promotion's descriptor. The lower folder owns the hook;
// this file, above every folder, fills it.
void WireUpwardCalls() {
    using RemoteData::RemoteConfigManager;
    Quality::MemoryAdvisor::UseRemote({
        [] {
            return RemoteConfigManager::Instance()->GetStringValue(
                RemoteData::RemoteConfigParameterName::MemAdvisorMB);
        },
        [](const engine::Delegate<void(bool, int32_t)>& l) {
            RemoteConfigManager::Instance()->AddListener(l);
        },
        [](const engine::Delegate<void(bool, int32_t)>& l) {
            if (RemoteConfigManager* m = RemoteConfigManager::Live()) m->RemoveListener(l);
        },
    });
    RemoteData::Adapters::SelfRemoteLoader::UseSource({
        [] { return CrossPromoController::Instance()->GetRemoteData(); },
        [] { return CrossPromoController::Instance()->IsRemoteDataLoaded; },
        &CrossPromoController::OnRemoteDataLoaded,
    });
}

}  // namespace

void InstallSystems(engine::World& world) {
    WireUpwardCalls();
    primary_ads::InstallSystems(world);
    app_services::InstallSystems(world);
    social_analytics::InstallSystems(world);
    engine::InstallSystem<UtilitiesObject>(world);
}

}  // namespace Tarnwick
