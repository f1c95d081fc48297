#pragma once

namespace engine {

// Device vibration. There is no motor on the desktop: vibrations are counted so that tests
// and the window layer (which may flash or shake the view) can see them.
class Handheld {
public:
    static void Vibrate();
    static int vibrationCount();
};

}  // namespace engine
