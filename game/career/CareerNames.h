#pragma once
#include "platform/engine/Tags.h"
#include "platform/vehicle/VehicleTags.h"

// Tags and control names shared by the career scene's builder, its components and the autopilot.
struct CareerNames {
    // Tags.
    static constexpr const char* kPlayerTag = vehicle::VehicleTags::kVehicle;
    static constexpr const char* kLeftDoorTag = vehicle::VehicleTags::kLeftDoor;
    static constexpr const char* kRightDoorTag = vehicle::VehicleTags::kRightDoor;
    static constexpr const char* kMainCameraTag = engine::Tags::kMainCamera;
    // Level card buttons.
    static constexpr const char* kStartButton = "StartButton";
    static constexpr const char* kNextButton = "NextButton";
    static constexpr const char* kHomeButton = "HomeButton";
    // The HUD's pause control.
    static constexpr const char* kPauseButton = "PauseButton";
};
