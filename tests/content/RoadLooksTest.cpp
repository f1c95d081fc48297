// What the roads look like against what they do: the traffic's bodies against their colliders,
// the endless road's town against the lanes and the chase camera, the pickups' looks against
// their zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/GamePlayScene.h"
#include "content/common/CarLook.h"
#include "game/endless/myPlayerMoves.h"
#include "game/endless/myTrafficManager.h"
#include "platform/engine.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collider.h"
#include "tests/content/PlayBuildLists.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

struct Bounds {
    Vector3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
    void Add(Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

// The box a renderer's primitive fills, in the space of `frame` (the world when null).
Bounds BoundsOf(const MeshRenderer& r, const Transform* frame = nullptr) {
    Bounds b;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) {
                const Vector3 world = r.transform()->TransformPoint(
                    r.center + Vector3{x * r.size.x, y * r.size.y, z * r.size.z});
                b.Add(frame ? frame->InverseTransformPoint(world) : world);
            }
    return b;
}

std::vector<MeshRenderer*> Parts(const SceneObject& o) {
    return o.GetComponentsInChildren<MeshRenderer>(true);
}

int CountNamed(const std::vector<MeshRenderer*>& parts, const std::string& prefix, bool glowing = false) {
    return static_cast<int>(std::count_if(parts.begin(), parts.end(), [&](const MeshRenderer* r) {
        return r->gameObject()->name.rfind(prefix, 0) == 0 && (!glowing || r->emissive);
    }));
}

// Every kind reads as a vehicle (paint, glass, four or more wheels, lit lamps at both ends),
// and everything it draws lies inside the extent its colliders are sized from.
TEST(TrafficLooksTest, EveryKindHasWheelsGlassAndLampsInsideItsExtent) {
    engine::testing::Harness h;
    using Type = content::CarLook::Type;
    struct Case {
        Type type;
        const char* name;
        int wheels;
    };
    const Case cases[] = {{Type::Hatchback, "hatchback", 4},
                          {Type::Sedan, "sedan", 4},
                          {Type::Van, "van", 4},
                          {Type::Bus, "bus", 4},
                          {Type::Truck, "truck", 6}};
    std::set<float> lengths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* root = SceneObject::Create(c.name);
        const content::CarLook look = content::CarLook::Build(*root->transform(), c.type, Color::white());
        const auto parts = Parts(*root);
        ASSERT_NE(look.paint, nullptr);
        EXPECT_NE(std::find(parts.begin(), parts.end(), look.paint), parts.end());
        EXPECT_EQ(CountNamed(parts, "Wheel"), c.wheels);
        EXPECT_EQ(CountNamed(parts, "Hub"), c.wheels);
        EXPECT_EQ(CountNamed(parts, "Headlight", true), 2);
        EXPECT_EQ(CountNamed(parts, "Taillight", true), 2);
        EXPECT_GE(CountNamed(parts, "Glass") + CountNamed(parts, "Windscreen") + CountNamed(parts, "Windows"),
                  1);
        const Vector3 e = look.extent;
        for (const MeshRenderer* r : parts) {
            const Bounds b = BoundsOf(*r, root->transform());
            const std::string& part = r->gameObject()->name;
            EXPECT_GE(b.min.x, -e.x / 2 - 0.1f) << part;
            EXPECT_LE(b.max.x, e.x / 2 + 0.1f) << part;
            EXPECT_GE(b.min.y, -0.01f) << part;  // on the ground, not under it
            EXPECT_LE(b.max.y, e.y + 0.01f) << part;
            EXPECT_GE(b.min.z, -e.z / 2 - 0.1f) << part;
            EXPECT_LE(b.max.z, e.z / 2 + 0.1f) << part;
        }
        // The wheels stand on the ground.
        float lowestWheel = 1e9f;
        for (const MeshRenderer* r : parts)
            if (r->gameObject()->name.rfind("Wheel", 0) == 0)
                lowestWheel = std::min(lowestWheel, BoundsOf(*r, root->transform()).min.y);
        EXPECT_NEAR(lowestWheel, 0.0f, 0.02f);
        lengths.insert(e.z);
    }
    EXPECT_EQ(lengths.size(), std::size(cases));  // no two kinds alike
}

// The runner hits what it sees: each traffic template's solid box is the look's extent.
TEST(TrafficLooksTest, EndlessTrafficCollidesWhereItIsDrawn) {
    engine::testing::Harness h;
    h.SetBuildList(content_test::EndlessBuildList());
    h.LoadScene("Rozarov Edazo");
    auto* tm = FindObjectOfType<myTrafficManager>();
    ASSERT_NE(tm, nullptr);
    std::set<float> lengths;
    for (const auto& car : tm->normalCars) {
        ASSERT_TRUE(car);
        SCOPED_TRACE(car->name);
        const BoxCollider* solid = nullptr;
        for (BoxCollider* b : car->GetComponents<BoxCollider>())
            if (!b->isTrigger()) solid = b;
        ASSERT_NE(solid, nullptr);
        Bounds drawn;
        for (const MeshRenderer* r : Parts(*car)) {
            if (r->transform()->IsChildOf(*car->transform()->Find("Explosion"))) continue;
            const Bounds b = BoundsOf(*r, car->transform());
            drawn.Add(b.min);
            drawn.Add(b.max);
        }
        EXPECT_NEAR(solid->size().x, drawn.max.x - drawn.min.x, 0.2f);
        EXPECT_NEAR(solid->size().y, drawn.max.y, 0.05f);
        EXPECT_NEAR(solid->size().z, drawn.max.z - drawn.min.z, 0.2f);
        EXPECT_NEAR(solid->center().y, solid->size().y / 2, 1e-4f);
        lengths.insert(solid->size().z);
    }
    EXPECT_EQ(lengths.size(), tm->normalCars.size());
}

// The ramp the runner is launched from is where the ramp is drawn.
TEST(TrafficLooksTest, TheRampTrucksLaunchZoneIsAtTheFootOfItsDrawnRamp) {
    engine::testing::Harness h;
    h.SetBuildList(content_test::EndlessBuildList());
    h.LoadScene("Rozarov Edazo");
    SceneObject* truck = FindObjectOfType<myTrafficManager>()->rampTruck.get();
    ASSERT_NE(truck, nullptr);
    Transform* plate = truck->transform()->Find("Ramp/Plate");
    Transform* zone = truck->transform()->Find("RampZone");
    ASSERT_TRUE(plate && zone);
    const Bounds ramp = BoundsOf(*plate->GetComponent<MeshRenderer>(), truck->transform());
    const auto* box = zone->GetComponent<BoxCollider>();
    const float zoneMin = zone->localPosition().z - box->size().z / 2,
                zoneMax = zone->localPosition().z + box->size().z / 2;
    EXPECT_GE(ramp.min.z, zoneMin - 0.3f);
    EXPECT_LE(ramp.min.z, zoneMax);
    EXPECT_LT(ramp.min.y, 0.3f);  // down on the road
}

// In the city each district shows three different kinds, each sized to its own trigger.
TEST(TrafficLooksTest, EachCareerDistrictShowsThreeKinds) {
    engine::testing::Harness h;
    h.SetBuildList(content_test::CareerBuildList());
    h.LoadScene("GamePlay");
    SceneObject* traffic = FindObject("Traffic");
    ASSERT_NE(traffic, nullptr);
    int routes = 0;
    for (int block = 0;; ++block) {
        Transform* route = traffic->transform()->Find("TrafficRoute" + std::to_string(block));
        if (!route) break;
        ++routes;
        std::set<float> lengths;
        for (int c = 0; c < route->childCount(); ++c) {
            SceneObject* car = route->GetChild(c)->gameObject();
            const auto* trigger = car->GetComponent<BoxCollider>();
            ASSERT_NE(trigger, nullptr);
            lengths.insert(trigger->size().z);
            EXPECT_NE(car->transform()->Find("Looks/Wheel0"), nullptr);
        }
        EXPECT_EQ(lengths.size(), 3u) << "district " << block;
    }
    EXPECT_GT(routes, 10);
}

class EndlessRoadLooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetBuildList(content_test::EndlessBuildList());
        h.LoadScene("Rozarov Edazo");
    }
    engine::testing::Harness h;
};

// Each recycled patch carries a town on both sides, different from the other patch's; none of
// it collides, and none of it stands where the runner drives or the chase camera, which keeps
// to the lanes at most 4.5 m up, goes. The lane lines are dashed, the edges solid.
TEST_F(EndlessRoadLooksTest, EachRoadPatchCarriesATownClearOfTheLanes) {
    constexpr float kLanesHalfSpan = 2 * myPlayerMoves::kLaneWidth + myPlayerMoves::kLaneWidth / 2;
    std::vector<std::vector<float>> buildingsOf;
    for (const char* name : {"RoadPatch1", "RoadPatch2"}) {
        SCOPED_TRACE(name);
        SceneObject* patch = FindObject(name);
        ASSERT_NE(patch, nullptr);
        for (const Collider* c : patch->GetComponentsInChildren<Collider>(true))
            EXPECT_TRUE(c->gameObject() == patch || c->isTrigger()) << c->gameObject()->name << " collides";

        std::vector<float> buildings;
        int perSide[2][3] = {};  // buildings, lamps, trees left and right
        for (const MeshRenderer* r : Parts(*patch)) {
            const std::string& part = r->gameObject()->name;
            if (part == "Asphalt" || part == "Lane" || part == "Edge") continue;
            // The gantries over the road and the pedestrian islands on it belong to zones the
            // game reacts to, not to the town.
            bool underZone = false;
            for (const Transform* up = r->transform()->parent(); up && up != patch->transform();
                 up = up->parent())
                if (const auto* zone = up->GetComponent<Collider>(); zone && zone->isTrigger())
                    underZone = true;
            if (underZone) continue;
            const Bounds b = BoundsOf(*r);
            const bool clearOfLanes = b.min.x > kLanesHalfSpan || b.max.x < -kLanesHalfSpan || b.min.y > 5.5f;
            EXPECT_TRUE(clearOfLanes) << part << " at x " << b.min.x << " .. " << b.max.x;
            const int side = b.min.x > 0 ? 1 : 0;
            if (part == "Building") {
                ++perSide[side][0];
                buildings.push_back(b.max.y);
            }
            if (part == "Light") ++perSide[side][1];
            if (part == "Crown") ++perSide[side][2];
        }
        for (int side = 0; side < 2; ++side)
            for (int kind = 0; kind < 3; ++kind) EXPECT_GE(perSide[side][kind], 20) << side << " " << kind;
        buildingsOf.push_back(buildings);

        Transform* lane = patch->transform()->Find("Lane");
        ASSERT_NE(lane, nullptr);
        const auto* dashes = lane->GetComponent<MeshRenderer>();
        ASSERT_TRUE(dashes->texture);
        EXPECT_NE(dashes->texture->GetPixel(0, 0),
                  dashes->texture->GetPixel(0, dashes->texture->height() - 1));
        EXPECT_GT(dashes->textureTiling, 50.0f);  // dashes of a few metres over the patch
    }
    EXPECT_NE(buildingsOf[0], buildingsOf[1]);
}

TEST_F(EndlessRoadLooksTest, TheSkylineKeepsItsDistanceAhead) {
    SceneObject* skyline = FindObject("Skyline");
    SceneObject* runner = FindObjectOfType<myPlayerMoves>()->gameObject();
    ASSERT_TRUE(skyline && runner);
    const float ahead = skyline->transform()->position().z - runner->transform()->position().z;
    EXPECT_GT(ahead, 150.0f);
    EXPECT_LT(ahead, 210.0f);  // inside the shortest draw distance, 220 m
    h.Advance(3.0);
    EXPECT_GT(runner->transform()->position().z, 100.0f);
    EXPECT_NEAR(skyline->transform()->position().z - runner->transform()->position().z, ahead, 0.5f);
}

// The pickups' looks turn and bob on a child; the object the game moves, and its zone, stay put.
TEST_F(EndlessRoadLooksTest, PickupsSpinAndBobWhileTheirZonesStayPut) {
    auto* tm = FindObjectOfType<myTrafficManager>();
    struct Case {
        SceneObject* pickup;
        const char* zone;  // a child zone, or none when the pickup is its own
    };
    const Case cases[] = {{tm->pickableCoins[1].get(), nullptr},
                          {tm->FuelCan.get(), "FuelZone"},
                          {tm->Battery.get(), "BoostZone"}};
    for (const Case& c : cases) {
        ASSERT_NE(c.pickup, nullptr);
        SCOPED_TRACE(c.pickup->name);
        c.pickup->transform()->SetPosition({0, c.pickup->transform()->position().y, 5000.0f});
        c.pickup->SetActive(true);
        h.Frame();
        Transform* look = c.pickup->transform()->Find("Look");
        ASSERT_NE(look, nullptr);
        const Vector3 facing = look->forward();
        const Vector3 at = c.pickup->transform()->position();
        Transform* zone = c.zone ? c.pickup->transform()->Find(c.zone) : c.pickup->transform();
        ASSERT_NE(zone, nullptr);
        const Vector3 zoneAt = zone->position();
        float lowest = 1e9f, highest = -1e9f;
        for (int f = 0; f < 30; ++f) {
            h.Frame();
            lowest = std::min(lowest, look->localPosition().y);
            highest = std::max(highest, look->localPosition().y);
        }
        EXPECT_LT(Vector3::Dot(facing, look->forward()), 0.99f);  // it turned
        EXPECT_GT(highest - lowest, 0.05f);                       // and bobbed
        EXPECT_EQ(c.pickup->transform()->position(), at);
        EXPECT_EQ(zone->position(), zoneAt);
    }
    // The coin is gold, the can red, the arrow glows cyan.
    auto dominant = [](SceneObject* o) {
        const MeshRenderer* biggest = nullptr;
        float volume = 0;
        for (const MeshRenderer* r : Parts(*o))
            if (r->size.x * r->size.y * r->size.z > volume) {
                volume = r->size.x * r->size.y * r->size.z;
                biggest = r;
            }
        return biggest;
    };
    const MeshRenderer* coin =
        tm->pickableCoins[1]->transform()->Find("Look/Face")->GetComponent<MeshRenderer>();
    EXPECT_TRUE(coin->emissive);
    EXPECT_GT(coin->color.r, 0.9f);
    EXPECT_GT(coin->color.g, 0.6f);
    EXPECT_LT(coin->color.b, 0.3f);
    const MeshRenderer* can = dominant(tm->FuelCan.get());
    EXPECT_GT(can->color.r, 0.7f);
    EXPECT_LT(can->color.g, 0.2f);
    const MeshRenderer* arrow = tm->Battery->transform()->Find("Look/Shaft")->GetComponent<MeshRenderer>();
    EXPECT_TRUE(arrow->emissive);
    EXPECT_GT(arrow->color.b, 0.9f);
}

}  // namespace
