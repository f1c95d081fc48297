#include "content/ContentSystems.h"

#include "content/common/KeyClaims.h"
#include "content/sound/InterfaceSounds.h"
#include "game/shell/GameSystems.h"
#include "platform/engine/World.h"

namespace content {

void InstallSystems(engine::World& world) {
    InstallGameSystems(world);
    world.InstallSystem<KeyClaims>();
    world.InstallSystem<sound::InterfaceSounds>();
}

}  // namespace content
