#include "platform/engine/WorldScope.h"

#include "platform/engine/EngineSystems.h"
#include "platform/engine/World.h"

namespace engine {

WorldScope::WorldScope(std::unique_ptr<RealClock> clock, RunConfig config, SystemInstaller installer) {
    auto world = std::make_unique<World>(std::move(clock), std::move(config));
    world_ = world.get();
    serial_ = world->serial();
    // The installer chain: the engine's systems before the world is installed (none of them
    // reaches the installed world while it is made), then the top layer's, whose installers
    // call those of the layers they stand on first.
    InstallEngineSystems(*world_);
    World::Install(std::move(world), installer);
}

WorldScope::~WorldScope() {
    World* current = World::Current();
    if (current && current->serial() == serial_) World::Uninstall();
}

}  // namespace engine
