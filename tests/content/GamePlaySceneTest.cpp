#include <gtest/gtest.h>

#include "content/GamePlayScene.h"
#include "content/career/CareerDriver.h"
#include "content/career/CareerLevels.h"
#include "content/career/PlayerDriving.h"
#include "game/career/DummyCharacters.h"
#include "game/career/GameManager.h"
#include "game/career/LevelCompleteTrigger.h"
#include "game/career/ParkingTrigger.h"
#include "game/career/Vexa_PathFinding.h"
#include "game/career/againTimer.h"
#include "game/shell/MenuManager.h"
#include "platform/engine.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/testing.h"
#include "platform/engine/ui/Text.h"
#include "platform/vehicle.h"

using namespace engine;

namespace {

class GamePlaySceneTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override {
        h.SetBuildList({{"Start", [](Scene&) {}},
                        {"Menu", [](Scene&) {}},
                        {"GamePlay", content::BuildGamePlay},
                        {"CarSelection", [](Scene&) {}},
                        {"LevelSelection", [](Scene&) {}}});
    }
    void Load(int level) {
        MenuManager::checklevel = level;
        h.LoadScene("GamePlay");
        h.Frame();
    }
};

TEST_F(GamePlaySceneTest, StartsThePickedLevelWithTheVehicleAtItsStartPoint) {
    Load(0);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->Levels.size(), static_cast<size_t>(content::career::kCareerLevelCount));
    EXPECT_TRUE(gm->Levels[0]->activeSelf());
    for (size_t i = 1; i < gm->Levels.size(); ++i) EXPECT_FALSE(gm->Levels[i]->activeSelf()) << i;
    ASSERT_TRUE(gm->Rickshaw);
    Vector3 at = gm->Rickshaw->transform()->position();
    EXPECT_LT(Vector3::Distance(at, content::career::kCareerLevels[0].start), 2.0f);
    EXPECT_TRUE(gm->statement->activeSelf());
    EXPECT_EQ(gm->status->text, "Pick up Ravi at the Old Market");
    EXPECT_TRUE(DummyCharacters::instance);
    EXPECT_TRUE(DummyCharacters::instance->Driver->activeSelf());
}

}  // namespace
