/*
 * Checks the road network of the career city at three levels: routes between hand-picked points,
 * the placement of the career levels on it, and the navigation mesh built over it. The route
 * length from the first part serves as the yardstick for the mesh paths in the last.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "content/career/CareerCity.h"
#include "content/career/CareerLevels.h"
#include "platform/engine.h"
#include "platform/engine/navigation/NavMesh.h"
#include "tests/support/Harness.h"

using namespace engine;
using content::career::CareerCity;
using content::career::kCareerLevels;

namespace {

TEST(CareerCityRouteTest, FollowsTheRoadsThroughTheCrossings) {
    // Same road: straight there.
    auto straight = CareerCity::Route({-100, 0, -470}, {-100, 0, -380});
    ASSERT_EQ(straight.size(), 2u);
    // Only z changes, from -470 to -380, which makes 90.
    EXPECT_FLOAT_EQ(CareerCity::Length(straight), 90.0f);
    // Round one corner.
    auto corner = CareerCity::Route({-100, 0, -380}, {40, 0, -300});
    ASSERT_EQ(corner.size(), 3u);
    EXPECT_EQ(corner[1], (Vector3{-100, 0, -300}));
    // 80 along z from -380 to -300, then 140 along x from -100 to 40.
    EXPECT_FLOAT_EQ(CareerCity::Length(corner), 80.0f + 140.0f);
    // Off the roads: no route.
    EXPECT_TRUE(CareerCity::Route({-200, 0, -200}, {40, 0, -300}).empty());
    EXPECT_FALSE(CareerCity::OnRoad({-200, 0, -200}));
    // Seven units beside the line x = -100 used above still count as road, so OnRoad allows for a
    // width.
    EXPECT_TRUE(CareerCity::OnRoad({-107, 0, -200}));
}

TEST(CareerLevelsTest, EveryLevelLiesOnTheRoadsWithItsPassengerBesideTheRoad) {
    for (size_t i = 0; i < kCareerLevels.size(); ++i) {
        const auto& l = kCareerLevels[i];
        EXPECT_TRUE(CareerCity::OnRoad(l.start)) << i;
        EXPECT_TRUE(CareerCity::OnRoad(l.pickup)) << i;
        EXPECT_TRUE(CareerCity::OnRoad(l.destination)) << i;
        EXPECT_FALSE(CareerCity::OnRoad(content::career::KerbPoint(l))) << i;
        EXPECT_GT(content::career::TimeLimit(l), 0.0f) << i;
    }
}

// The navigation mesh over the roads joins every level's start, pickup and destination, with
// paths about as long as the way along the road centre lines.
TEST(CareerCityNavigationTest, TheNavigationMeshConnectsEveryLevel) {
    engine::testing::Harness h;
    h.SetBuildList({{"City", [](Scene&) { CareerCity::Build(SceneObject::Create("City")->transform()); }}});
    h.LoadScene("City");
    ASSERT_TRUE(NavMesh::IsBuilt());
    for (size_t i = 0; i < kCareerLevels.size(); ++i) {
        const auto& l = kCareerLevels[i];
        for (auto [from, to] : {std::pair{l.start, l.pickup}, std::pair{l.pickup, l.destination}}) {
            NavMeshPath path;
            ASSERT_TRUE(NavMesh::CalculatePath(from, to, path)) << i;
            EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << i;
            const float roads = CareerCity::Length(CareerCity::Route(from, to));
            // The bounds leave room for cut corners and small detours. For a route of 220 made of
            // legs of 80 and 140 they are 236 and 176; the straight diagonal, about 161, would
            // fail as a path that ignores the roads.
            EXPECT_LT(path.Length(), roads * 1.05f + 5.0f) << i;
            EXPECT_GT(path.Length(), roads * 0.8f) << i;
        }
    }
}

}  // namespace
