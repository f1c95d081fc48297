/*
 * Checks four small scene components that act by themselves or on a single call: a random body
 * texture, a looping slide of a UI item, a group of objects shown along with a panel, and an
 * object that hides itself. Components that act on activation are added to an inactive object,
 * filled in and then activated, so that their fields are set before they run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "game/career/AnimSmoothMove.h"
#include "game/career/CarColor.h"
#include "game/career/HideObjects.h"
#include "game/career/SceneEnableObjs.h"
#include "platform/engine.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Forty fixed seeds make the random draw repeatable while giving each of the three textures ample
// chance to appear.
TEST(CarColorTest, EveryBodyPartGetsTheSameRandomlyDrawnTexture) {
    std::set<size_t> drawn;  // indexes of the drawn textures
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::testing::Harness h(seed);
        std::vector<std::shared_ptr<Texture2D>> textures;
        for (int i = 0; i < 3; ++i) textures.push_back(std::make_shared<Texture2D>(2, 2));
        SceneObject* car = SceneObject::Create("Car");
        car->SetActive(false);
        auto* color = car->AddComponent<CarColor>();
        for (int i = 0; i < 3; ++i)
            color->carBody.emplace_back(
                SceneObject::Create("Part", car->transform())->AddComponent<MeshRenderer>());
        color->carTexture = textures;
        car->SetActive(true);  // created in the scene: draws now
        Texture2D* first = color->carBody[0]->texture.get();
        ASSERT_NE(first, nullptr);
        for (auto& part : color->carBody) EXPECT_EQ(part->texture.get(), first);
        // The index is stored because the textures are new objects for each seed, so their
        // addresses cannot be compared between passes.
        for (size_t i = 0; i < textures.size(); ++i)
            if (textures[i].get() == first) drawn.insert(i);
    }
    EXPECT_EQ(drawn.size(), 3u);  // every texture can come up
}

TEST(CarColorTest, NoTexturesLeavesTheBodyAsItIs) {
    engine::testing::Harness h;
    SceneObject* car = SceneObject::Create("Car");
    car->SetActive(false);
    auto* color = car->AddComponent<CarColor>();
    color->carBody.emplace_back(car->AddComponent<MeshRenderer>());
    car->SetActive(true);
    EXPECT_EQ(color->carBody[0]->texture, nullptr);
}

TEST(AnimSmoothMoveTest, SlidesOnRealTimeAndJumpsBackEveryDuration) {
    engine::testing::Harness h;
    RectTransform* panel = Canvas::Create("UI")->rectTransform();
    RectTransform* item = RectTransform::Create("Item", panel);
    item->SetLocalPosition({0, 42, 0});
    SceneObject* host = SceneObject::Create("Mover");
    host->SetActive(false);
    auto* move = host->AddComponent<AnimSmoothMove>();
    move->tfObject = item;
    move->insialPosition = -300;
    host->SetActive(true);

    h.Advance(0.5, 0.05);
    EXPECT_NEAR(item->localPosition().x, -300 + 150 * 0.5f, 8.0f);
    EXPECT_FLOAT_EQ(item->localPosition().y, 42);
    // The game clock stopped: it keeps sliding.
    Time::SetTimeScale(0.0f);
    h.Advance(1.0, 0.05);
    EXPECT_NEAR(item->localPosition().x, -300 + 150 * 1.5f, 8.0f);
    // Past the 5 s duration it starts over.
    h.Advance(3.6, 0.05);
    // 5.1 s have passed in all. Without the restart the item would be near 465; having started
    // over it must still be below -255.
    EXPECT_LT(item->localPosition().x, -300 + 150 * 0.3f);
}

TEST(SceneEnableObjsTest, ShowsItsObjectsWheneverItsObjectIsShown) {
    engine::testing::Harness h;
    SceneObject* panel = SceneObject::Create("Panel");
    panel->SetActive(false);
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    a->SetActive(false);
    b->SetActive(false);
    panel->AddComponent<SceneEnableObjs>()->gameObjects = {a, b};
    panel->SetActive(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // Hidden separately while the panel is on, so that its return proves the second activation
    // acts again and not just the first.
    a->SetActive(false);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(a->activeSelf());
}

TEST(HideObjectsTest, HidesItsOwnObject) {
    engine::testing::Harness h;
    SceneObject* o = SceneObject::Create("Notice");
    o->AddComponent<HideObjects>()->HideThis();
    EXPECT_FALSE(o->activeSelf());
}

}  // namespace
