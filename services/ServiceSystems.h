#pragma once

namespace engine {
class World;
}  // namespace engine

namespace Tarnwick {

// Installs the per-run state of the service layer and of the SDKs it stands on into a new world.
void InstallSystems(engine::World& world);

}  // namespace Tarnwick
