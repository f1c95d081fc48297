#pragma once
#include "platform/engine/Tags.h"

// Tags and control names shared by the endless scene's builder, its components and the autopilot.
struct EndlessNames {
    // Tags of the runner and the traffic.
    static constexpr const char* kRunnerTag = engine::Tags::kPlayer;
    static constexpr const char* kTrafficCarTag = "Car";
    // The physics layer of the traffic cars' bodies. Cars meet each other only through their
    // trigger zones, which stay on the default layer: two solid bodies put in one place by the
    // spawn points would otherwise be thrown apart, and off the road, before those contacts
    // park them.
    static constexpr int kTrafficLayer = 8;
    // Tags of the zones the runner drives through.
    static constexpr const char* kCoinTag = engine::Tags::kFinish;
    static constexpr const char* kCoinSoundTag = engine::Tags::kRespawn;
    static constexpr const char* kFuelTag = "MovePosition";
    static constexpr const char* kBoostTag = "Bcycle";
    static constexpr const char* kRampTag = "LeftDoor";
    static constexpr const char* kDestroyerTag = "RightDoor";  // traffic it touches blows up
    static constexpr const char* kSpawnRoadTag = "SpawnRoad";
    static constexpr const char* kSpawnGiftsTag = "SpawnGifts";
    static constexpr const char* kPeopleTag = "People";
    static constexpr const char* kHeliDropTag = "PeopleSemaphore";
    // HUD buttons.
    static constexpr const char* kPauseButton = "Pause";
    static constexpr const char* kHomeButton = "Home";
    static constexpr const char* kRetryButton = "Retry";
};
