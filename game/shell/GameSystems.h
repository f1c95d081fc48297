#pragma once

namespace engine {
class World;
}  // namespace engine

// Installs the per-run state of everything the game stands on (the service layer, the vehicle
// package) into a new world; the game's own state lives in its components.
void InstallGameSystems(engine::World& world);
