#pragma once

// Names of the menu controls that the scene builders create and the autopilot presses.
struct ShellNames {
    // Main menu.
    static constexpr const char* kPlayButton = "Play";
    static constexpr const char* kFreeCashButton = "FreeCash";
    static constexpr const char* kWatchButton = "Watch";  // the free-cash card's rewarded video
    // Showroom.
    static constexpr const char* kNextVehicleButton = "NextVehicle";
    static constexpr const char* kBuyButton = "Buy";
    static constexpr const char* kSelectButton = "Select";
    // Level selection: one button per level, the prefix followed by the level's number from 1.
    static constexpr const char* kLevelButtonPrefix = "Level";
    static constexpr const char* kEndlessModeButton = "EndlessMode";
    // The showroom's and the level selection's way back.
    static constexpr const char* kBackButton = "Back";
};
