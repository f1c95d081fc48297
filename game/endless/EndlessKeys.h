#pragma once

// Every key the endless run keeps in the settings store (the cash is the game's, GameKeys).
// The strings are the ones saved files already hold.
struct EndlessKeys {
    static constexpr const char* kBestRunDistance = "BestRunDistance";  // metres
};
