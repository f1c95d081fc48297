#pragma once

namespace engine {

class World;

// The bottom of every installer chain (WorldScope runs it before the top layer's installer):
// the engine's own systems, in the order of their frame steps. Input becomes visible before the
// immediate-mode GUI starts its frame, and the UI lays out before the GUI settles its presses
// and before anything a higher layer draws.
void InstallEngineSystems(World& world);

}  // namespace engine
