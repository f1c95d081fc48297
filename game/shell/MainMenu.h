#pragma once
#include "platform/engine/Behaviour.h"

// The main menu screen. `driver` says whether the driver figure sits in the player's vehicle:
// false once the main menu starts, true once a career level starts. Process-wide, not
// persisted.
class MainMenu : public engine::Behaviour {
public:
    static bool driver;
};
