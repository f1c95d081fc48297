#pragma once
// The career city: a square grid of roads with building blocks between them, a ground plane,
// boundary walls and the navigation surface over the roads.
#include <array>
#include <vector>

#include "platform/engine/Vector3.h"

namespace engine {
class Transform;
}

namespace content::career {

struct CareerCity {
    // Centre lines of the roads, the same along x and along z: six roads each way, 1000 m
    // between the outer ones.
    static constexpr std::array<float, 6> kRoadLines{-500.0f, -300.0f, -100.0f, 100.0f, 300.0f, 500.0f};
    static constexpr float kRoadWidth = 16.0f;
    static constexpr float kRoadEnd = 520.0f;  // every road runs from -kRoadEnd to kRoadEnd
    static constexpr float kWall = 560.0f;     // boundary walls stand at ±kWall

    static void Build(engine::Transform* root);

    // Whether the point lies on a road surface (ignoring height).
    static bool OnRoad(engine::Vector3 p);
    // Whether a road point lies on a road running along z (a crossing counts as one).
    static bool RunsAlongZ(engine::Vector3 p);
    // The shortest way along the road centre lines from one road point to another: the two
    // points with the crossings passed in between. Empty when either point is off the roads.
    static std::vector<engine::Vector3> Route(engine::Vector3 from, engine::Vector3 to);
    static float Length(const std::vector<engine::Vector3>& polyline);
};

}  // namespace content::career
