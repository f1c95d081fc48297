/*
 * Holds the table of levels and derives from each entry where the passenger stands and how much
 * time the player gets. Entries are filled in by position, so their values must keep the order of
 * the fields in CareerLevel. Both calculations ask CareerCity about the roads, which is why start,
 * pickup and destination must lie on them.
 */
#include "content/career/CareerLevels.h"

#include <cmath>

#include "content/career/CareerCity.h"

namespace content::career {

using engine::Color;

// Levels grow from a few hundred metres to crossing most of the city.
const std::array<CareerLevel, kCareerLevelCount> kCareerLevels{{
    {"Ravi",
     "the Old Market",
     "the Post Office",
     {-100, 0, -470},
     0,
     {-100, 0, -380},
     +1,
     {40, 0, -300},
     1,
     Color{0.85f, 0.2f, 0.2f}},
    {"Meena",
     "Gandhi Chowk",
     "the City Hospital",
     {100, 0, -470},
     0,
     {100, 0, -230},
     -1,
     {300, 0, -160},
     2,
     Color{0.2f, 0.45f, 0.85f}},
    {"Arjun",
     "the Bus Stand",
     "the Temple Gate",
     {-330, 0, -100},
     90,
     {-200, 0, -100},
     +1,
     {-300, 0, 250},
     3,
     Color{0.2f, 0.7f, 0.3f}},
    {"Priya",
     "the College",
     "Lake View Park",
     {330, 0, 100},
     270,
     {180, 0, 100},
     -1,
     {-100, 0, 420},
     4,
     Color{0.9f, 0.6f, 0.1f}},
    {"Sunil",
     "the Textile Mill",
     "the Cinema Hall",
     {500, 0, -420},
     0,
     {500, 0, -150},
     -1,
     {-150, 0, 300},
     0,
     Color{0.6f, 0.3f, 0.7f}},
    {"Kavita",
     "the Railway Colony",
     "the Stadium",
     {-480, 0, -500},
     90,
     {-380, 0, -500},
     +1,
     {300, 0, 380},
     1,
     Color{0.1f, 0.6f, 0.6f}},
    {"Imran",
     "the Clock Tower",
     "the Spice Bazaar",
     {30, 0, 500},
     270,
     {-200, 0, 500},
     -1,
     {420, 0, -100},
     2,
     Color{0.8f, 0.8f, 0.2f}},
    {"Lakshmi",
     "the Fort Road",
     "the Railway Station",
     {-500, 0, 330},
     180,
     {-500, 0, 120},
     +1,
     {500, 0, -320},
     3,
     Color{0.9f, 0.4f, 0.6f}},
    {"Deepak",
     "the Industrial Area",
     "Hilltop Colony",
     {330, 0, -500},
     270,
     {150, 0, -500},
     +1,
     {-420, 0, 500},
     4,
     Color{0.4f, 0.4f, 0.9f}},
    {"Anjali",
     "the Lotus Garden",
     "the Airport Road",
     {-100, 0, 70},
     0,
     {-100, 0, 230},
     +1,
     {480, 0, -500},
     0,
     Color{0.95f, 0.95f, 0.95f}},
}};

engine::Vector3 KerbPoint(const CareerLevel& level) {
    const engine::Vector3 p = level.pickup;
    // The offset of 10.5 clears the road's half width of 8 by 2.5 m. Ravi's pickup at x -100 is on
    // a road along z, so kerb +1 gives x -89.5; Arjun's road runs along x, so his z of -100
    // becomes -89.5.
    const float o = kKerbOffset * static_cast<float>(level.kerb);
    return CareerCity::RunsAlongZ(p) ? engine::Vector3{p.x + o, 0, p.z} : engine::Vector3{p.x, 0, p.z + o};
}

// The level is ignored because every level pays the same fare.
std::string FareText(const CareerLevel&) {
    return "Fare: $" + std::to_string(kCareerFare);
}

float TimeLimit(const CareerLevel& level) {
    const float distance = CareerCity::Length(CareerCity::Route(level.start, level.pickup)) +
                           CareerCity::Length(CareerCity::Route(level.pickup, level.destination));
    const float seconds = distance / kPlannedSpeed + kBoardingAllowance;
    // Ravi's way is 90 + 220 = 310 m, about 64.4 s with boarding, so 70. Meena's 630 m gives
    // exactly 100, which stays 100.
    return std::ceil(seconds / 10.0f) * 10.0f;
}

}  // namespace content::career
