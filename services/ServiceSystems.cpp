#include "services/ServiceSystems.h"

#include "platform/app_services/App.h"
#include "platform/engine/World.h"
#include "platform/primary_ads/Sandbox.h"
#include "platform/social_analytics.h"
#include "services/core/UtilitiesObject.h"

namespace Tarnwick {

void InstallSystems(engine::World& world) {
    primary_ads::InstallSystems(world);
    app_services::InstallSystems(world);
    social_analytics::InstallSystems(world);
    world.InstallSystem<UtilitiesObject>();
}

}  // namespace Tarnwick
