// The game's sounds where the player meets them: a tick on every button of every scene, a chime
// for a purchase, the endless run's own music and an engine that follows the runner's pace.
#include <gtest/gtest.h>

#include <string>

#include "content/BuildList.h"
#include "content/endless/RunnerEngineSound.h"
#include "content/shell/MenuMusic.h"
#include "content/sound/InterfaceSounds.h"
#include "game/endless/myPlayerMoves.h"
#include "game/shell/ShellNames.h"
#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UIAutomation.h"
#include "tests/support/Harness.h"

using namespace engine;
using content::sound::InterfaceSounds;

namespace {

class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override { content::InstallBuildList(); }
    engine::testing::Harness h;

    Button* Named(const std::string& name) {
        for (Button* b : FindObjectsOfType<Button>())
            if (b->name() == name) return b;
        return nullptr;
    }
    // A player's tap, seen over the next two frames.
    void Tap(const std::string& name) {
        Button* b = Named(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(UIAutomation::Press(*b)) << name;
        h.Frame();
        h.Frame();
    }
    bool InterfaceSounding() const {
        return World::Get().GetSystem<AudioSystem>().OwnerSounding(InterfaceSounds::kVoices);
    }
};

// Each press of a button ticks once, in every scene, also after a scene was loaded again.
TEST_F(SoundsTest, EveryButtonOfEverySceneTicksOncePerPress) {
    struct Case {
        const char* scene;
        const char* button;
    };
    const Case cases[] = {{"MainMenu", ShellNames::kFreeCashButton},
                          {"CarSelection", ShellNames::kNextVehicleButton},
                          {"LevelSelection", ShellNames::kBackButton},
                          {"MainMenu", ShellNames::kFreeCashButton},
                          {"Rozarov Edazo", "Pause"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + ", " + c.button);
        h.LoadScene(c.scene);
        h.Advance(0.5);
        const int before = InterfaceSounds::Get().clicksPlayed();
        Tap(c.button);
        EXPECT_EQ(InterfaceSounds::Get().clicksPlayed(), before + 1);
        EXPECT_TRUE(InterfaceSounding());
        h.Advance(0.5);
        EXPECT_FALSE(InterfaceSounding());  // a short tick
    }
}

TEST_F(SoundsTest, APurchaseChimesAndARefusedOneDoesNot) {
    for (int cash : {10, 5000}) {  // refused first: the bought vehicle hides its Buy button
        SCOPED_TRACE(cash);
        Settings::SetInt("Cash", cash);
        h.LoadScene("CarSelection");
        h.Advance(0.5);
        Tap(ShellNames::kNextVehicleButton);
        const int before = InterfaceSounds::Get().purchasesPlayed();
        Tap(ShellNames::kBuyButton);
        EXPECT_EQ(InterfaceSounds::Get().purchasesPlayed(), before + (cash >= 5000 ? 1 : 0));
    }
}

AudioSource* SourceNamed(const std::string& name) {
    for (AudioSource* s : FindObjectsOfType<AudioSource>())
        if (s->name() == name) return s;
    return nullptr;
}

TEST_F(SoundsTest, TheEndlessRunHasItsOwnMusicAndAnEngineThatFollowsItsPace) {
    h.LoadScene("Rozarov Edazo");
    h.Advance(1.0);
    AudioSource* music = SourceNamed("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop());
    ASSERT_TRUE(music->clip);
    EXPECT_NE(music->clip->name(), content::MenuMusicLoop()->name());
    EXPECT_NE(music->clip->data(), content::MenuMusicLoop()->data());

    AudioSource* hum = SourceNamed("EngineSound");
    ASSERT_NE(hum, nullptr);
    auto* engine = hum->GetComponent<content::endless::RunnerEngineSound>();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(hum->isPlaying());
    h.Advance(2.0);
    const float cruising = hum->pitch();
    EXPECT_GT(hum->volume(), 0.0f);
    EXPECT_GT(cruising, engine->idlePitch);

    auto* runner = FindObjectOfType<myPlayerMoves>();
    runner->useBoost();
    h.Advance(1.0);
    EXPECT_GT(hum->pitch(), cruising + 0.2f);  // a boost is heard

    Time::SetTimeScale(0.0f);  // paused
    h.Frame();
    EXPECT_FLOAT_EQ(hum->volume(), 0.0f);
}

}  // namespace
