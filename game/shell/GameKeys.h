#pragma once
#include <string>

// Every key the game keeps in the settings store, for the shell and both modes. The strings
// are the ones saved files already hold: changing one loses every player's value.
struct GameKeys {
    static constexpr const char* kCash = "Cash";
    static constexpr const char* kUnlockLevels = "UnlockLevels";  // the highest career level open
    static constexpr const char* kSelectedVehicle = "SelectedRCCVehicle";
    static constexpr const char* kSound = "Sound";                   // 0 on, 1 muted
    static constexpr const char* kQuality = "Quality";               // the quality level's index
    static constexpr const char* kVolume = "SliderPref";             // the volume slider, 0..1
    static constexpr const char* kVolumeChosen = "firsttimeslider";  // 1 once the slider moved
    static constexpr const char* kShowroomTutorialDone = "TutorialShopDone";
    // 1 once the showroom's vehicle `index` is owned.
    static std::string VehicleOwned(int index) { return "G" + std::to_string(index); }
};
