#pragma once

namespace engine {
class World;
}  // namespace engine

namespace content {

// Installs every system of the layers above the engine into a new world, in order: the game's
// (services, vehicle package), then the content's own (key claims, the interface's sounds). The app and the
// test harness call it.
void InstallSystems(engine::World& world);

}  // namespace content
