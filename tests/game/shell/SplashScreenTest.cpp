/*
 * Checks when a splash scene gives way to the next scene in the build list. Both tests start the
 * first scene with a lone SplashScreen object, step the harness clock and compare the active
 * scene's name. The build list is set before LoadScene, since it names the scenes.
 */
#include <gtest/gtest.h>

#include "game/shell/SplashScreen.h"
#include "platform/engine.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

TEST(SplashScreenTest, OpensBuildIndexOneAfterFiveSecondsOfGameTime) {
    engine::testing::Harness h;
    h.SetBuildList({{"Start", [](Scene&) { SceneObject::Create("Splash")->AddComponent<SplashScreen>(); }},
                    {"Menu", [](Scene&) { SceneObject::Create("Menu"); }}});
    h.LoadScene("Start");
    h.Advance(4.9);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Start");
    h.Advance(0.3);  // the delay ends, and the asynchronous load takes a few frames
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Menu");
    EXPECT_EQ(FindObjectOfType<SplashScreen>(), nullptr);
}

TEST(SplashScreenTest, WaitsLongerWhileTheGameClockIsSlowed) {
    engine::testing::Harness h;
    h.SetBuildList({{"Start", [](Scene&) { SceneObject::Create("Splash")->AddComponent<SplashScreen>(); }},
                    {"Menu", [](Scene&) { SceneObject::Create("Menu"); }}});
    h.LoadScene("Start");
    Time::SetTimeScale(0.5f);
    // Eight seconds at half speed make 4.0 s of game time; 2.5 more make 5.25.
    h.Advance(8.0);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Start");
    h.Advance(2.5);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Menu");
}

}  // namespace
