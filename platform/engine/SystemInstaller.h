#pragma once

namespace engine {

class World;

// Installs the systems of the layers above the engine into a new world, in their order (each
// layer's installer calls those of the layers it stands on first). The app and the test harness
// pass the one of the top layer they link.
using SystemInstaller = void (*)(World&);

}  // namespace engine
