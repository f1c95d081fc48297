#pragma once

namespace engine {
class World;
}  // namespace engine

namespace vehicle {

// Installs the package's per-run state into a new world.
void InstallSystems(engine::World& world);

}  // namespace vehicle
