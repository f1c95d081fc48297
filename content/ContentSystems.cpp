/*
 * Runs InstallGameSystems for the lower layers first, then adds the content's own two systems to
 * the same world.
 */
#include "content/ContentSystems.h"

#include "content/common/KeyClaims.h"
#include "content/sound/InterfaceSounds.h"
#include "game/shell/GameSystems.h"
#include "platform/engine/InstallSystem.h"

namespace content {

void InstallSystems(engine::World& world) {
    InstallGameSystems(world);
    engine::InstallSystem<KeyClaims>(world);
    engine::InstallSystem<sound::InterfaceSounds>(world);
}

}  // namespace content
