#pragma once

// The names of the scenes that the menus, the game modes and the autopilot load or wait for;
// the build list registers its builders under the same names.
struct SceneNames {
    static constexpr const char* kStartUp = "StartUp";
    static constexpr const char* kMainMenu = "MainMenu";
    static constexpr const char* kShowroom = "CarSelection";
    static constexpr const char* kLevelSelection = "LevelSelection";
    static constexpr const char* kCareer = "GamePlay";
    static constexpr const char* kEndless = "Rozarov Edazo";
};
