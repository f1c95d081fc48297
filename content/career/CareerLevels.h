#pragma once
// The career levels of the city, in level order: where the vehicle starts, where the passenger
// waits, where they are going, and the mission texts. Points lie on the road centre lines of
// CareerCity; the time limits follow from the length of the way along the roads.
#include <array>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"

namespace content::career {

struct CareerLevel {
    const char* passenger;
    const char* pickupPlace;
    const char* destinationPlace;
    engine::Vector3 start;
    float startHeading;  // degrees about y; 0 faces +z
    engine::Vector3 pickup;
    int kerb;  // +1 or -1: the side of the road the passenger waits on (toward +x/+z or -x/-z)
    engine::Vector3 destination;
    int charactervalue;  // the seated figure the passenger becomes
    engine::Color shirt;
};

inline constexpr int kCareerLevelCount = 10;
extern const std::array<CareerLevel, kCareerLevelCount> kCareerLevels;

// The level's fare text and time limit.
inline constexpr int kCareerFare = 100;
std::string FareText(const CareerLevel& level);
// Seconds: the road distance start → pickup → destination at a brisk average speed, plus
// time for boarding, rounded up to 10 s.
float TimeLimit(const CareerLevel& level);
// The average driving speed (m/s) the time limits allow for, and the fixed allowance.
inline constexpr float kPlannedSpeed = 9.0f;
inline constexpr float kBoardingAllowance = 30.0f;

// Where a level's passenger waits: beside the road at the pickup point, on its kerb side.
inline constexpr float kKerbOffset = 10.5f;
engine::Vector3 KerbPoint(const CareerLevel& level);

}  // namespace content::career
