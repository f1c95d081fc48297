/*
 * Builds a world's engine systems in one pass. ApplicationState comes first and takes its headless
 * flag and data path from the world's configuration. The input system follows, is attached to the
 * world, and is later passed to the two user interface systems.
 */
#include "platform/engine/EngineSystems.h"

#include "platform/engine/ApplicationState.h"
#include "platform/engine/RandomState.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/engine/WebRequestSystem.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/navigation/NavMeshSystem.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/ui/GUI.h"
#include "platform/engine/ui/UISystem.h"

namespace engine {

void InstallEngineSystems(World& world) {
    ApplicationState& app = InstallSystem<ApplicationState>(world);
    app.headless = world.config().headless;
    app.dataPath = world.config().dataDir;
    InputSystem& input = InstallSystem<InputSystem>(world, world.time());
    world.AttachInput(input);
    InstallSystem<RandomState>(world);
    InstallSystem<SettingsStore>(world);
    InstallSystem<TemplateRegistry>(world);
    InstallSystem<WebRequestSystem>(world);
    InstallSystem<PhysicsSystem>(world);
    InstallSystem<NavMeshSystem>(world, world.objects());
    InstallSystem<AudioSystem>(world);
    // UISystem and GUI are both constructed with the InputSystem made above, so neither line can
    // move ahead of it.
    InstallSystem<UISystem>(world, input);
    InstallSystem<GUI>(world, input);
}

}  // namespace engine
