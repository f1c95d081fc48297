#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/minimap.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

TEST(MinimapTest, FollowsItsTargetWithTheHeadingUp) {
    engine::testing::Harness h;
    EXPECT_FALSE(minimap::SetTarget(nullptr));  // no minimap in the scene
    auto* hud = SceneObject::Create("Minimap");
    auto* map = hud->AddComponent<minimap::Minimap>();
    auto* car = SceneObject::Create("Car");
    car->transform()->SetPosition({100, 0, 50});
    ASSERT_TRUE(minimap::SetTarget(car));
    EXPECT_EQ(minimap::Minimap::Current(), map);
    EXPECT_EQ(map->target.get(), car->transform());

    struct Case {
        float headingDeg;
        Vector3 world;
        Vector2 expected;
    };
    map->viewRadius = 40;
    const Case cases[] = {
        {0, {100, 0, 50}, {0, 0}},     // the target sits in the centre
        {0, {100, 0, 90}, {0, 1}},     // 40 m ahead reaches the top edge
        {0, {80, 0, 50}, {-0.5f, 0}},  // 20 m to its left
        {90, {140, 0, 50}, {0, 1}},    // facing +x: what lies east is up
        {90, {100, 0, 90}, {-1, 0}},   // and north is to the left
    };
    for (const Case& c : cases) {
        car->transform()->SetRotation(Quaternion::Euler(0, c.headingDeg, 0));
        Vector2 p = map->WorldToMap(c.world);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.headingDeg;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.headingDeg;
    }
    map->zoom = 2;
    EXPECT_NEAR(map->WorldToMap({140, 0, 50}).y, 2.0f, 1e-4f);

    // A destroyed target leaves the map centred on the origin; a disabled map is not current.
    Destroy(car);
    h.Frame();
    EXPECT_FALSE(map->target);
    map->SetEnabled(false);
    EXPECT_EQ(minimap::Minimap::Current(), nullptr);
}

}  // namespace
