/*
 * Builds the settings panel in an engine harness and checks what it leaves in the stored settings,
 * the audio and quality state and its buttons. A test stores the values it needs, then calls
 * Open(), which wires up the panel and runs one frame so that it starts, and then calls the
 * panel's methods or moves the slider. Two parameterized suites cover the button colours and the
 * quality levels. Tests about a later launch either store values up front or call h.Restart() and
 * open the panel again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/shell/GameSettingS.h"
#include "platform/engine.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Channels run from 0 to 1, so a shade of 170 out of 255 becomes about 0.667. A shade changed in
// the panel has to be changed here as well.
const Color kGrey{170 / 255.0f, 170 / 255.0f, 170 / 255.0f, 1.0f};
const Color kOrange{1.0f, 160 / 255.0f, 0.0f, 1.0f};
const Color kPaleOrange{1.0f, 210 / 255.0f, 140 / 255.0f, 1.0f};

// Open() assigns all three pointers, so after h.Restart() a test has to call it again before using
// them.
class GameSettingSTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    GameSettingS* settings = nullptr;
    Slider* slider = nullptr;
    AudioSource* music = nullptr;

    // The image starts white, which is none of the expected colours, so a button the panel never
    // painted fails the colour checks. The text sits on a child object, where
    // GetComponentInChildren finds it, and starts as the plain name: "Auto" differs from the
    // expected "AUTO", so the label check proves a rewrite.
    SceneObject* ButtonObject(const char* name) {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<Image>()->color = Color::white();
        SceneObject::Create("Label", o->transform())->AddComponent<Text>()->text = name;
        return o;
    }
    // The panel as the menu builds it; `sliderValue` is the slider's value in the scene.
    void Open(float sliderValue = 1.0f) {
        // The component exists before its fields are filled, so they must all be set before
        // h.Frame() below starts the panel.
        settings = SceneObject::Create("Settings")->AddComponent<GameSettingS>();
        settings->HighBtn = ButtonObject("High");
        settings->MediamBtn = ButtonObject("Medium");
        settings->LowBtn = ButtonObject("Low");
        settings->AutoBtn = ButtonObject("Auto");
        settings->SoundOn = ButtonObject("SoundOn");
        settings->SoundOff = ButtonObject("SoundOff");
        slider = SceneObject::Create("Volume")->AddComponent<Slider>();
        // Sets the scene's value without raising the change event, so it isn't taken for a move by
        // the player.
        slider->SetValueWithoutNotify(sliderValue);
        // Attached before the first frame, because the value the panel gives the slider at start
        // reaches the music only through this event.
        slider->onValueChanged.AddPersistentListener(settings, &GameSettingS::slidervolume);
        settings->volumerslider = slider;
        music = SceneObject::Create("Music")->AddComponent<AudioSource>();
        music->SetVolume(sliderValue);
        settings->bgsound = music;
        h.Frame();
    }
    Color ColorOf(const Ref<SceneObject>& o) const { return o->GetComponent<Image>()->color; }
};

TEST_F(GameSettingSTest, FreshInstallStartsTheSliderAtFullVolume) {
    // 0.3 differs from the expected 1.0, so the test can't pass by leaving the slider and the
    // music as the scene had them.
    Open(0.3f);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);  // through the slider's change event
}

TEST_F(GameSettingSTest, StoredVolumeIsRestored) {
    // This flag makes the panel read "SliderPref" instead of starting at full volume.
    Settings::SetInt("firsttimeslider", 1);
    Settings::SetFloat("SliderPref", 0.4f);
    Open(1.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
}

TEST_F(GameSettingSTest, OnceTheSliderWasStoredAMissingVolumeReadsAsSilence) {
    Settings::SetInt("firsttimeslider", 1);
    // With the flag set and no "SliderPref", the result is 0, neither the scene's 1.0 nor the full
    // volume of a fresh install.
    Open(1.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(GameSettingSTest, MovingTheSliderAppliesAndStoresTheVolume) {
    Open();
    // Unlike SetValueWithoutNotify, SetValue raises the change event, so this one call reaches
    // slidervolume and through it the music and both stored keys.
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(music->volume(), 0.25f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("SliderPref"), 0.25f);
    EXPECT_EQ(Settings::GetInt("firsttimeslider"), 1);

    h.Restart();  // the next launch
    Open(1.0f);
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
}

TEST_F(GameSettingSTest, SoundOnOffSwitchesTheListenerAndTheButtons) {
    Open();
    // 1 mutes and 0 restores. The visible button shows the present state: SoundOff while muted,
    // SoundOn otherwise.
    settings->SoundOnOff(1);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_EQ(Settings::GetInt("Sound"), 1);
    EXPECT_FALSE(settings->SoundOn->activeSelf());
    EXPECT_TRUE(settings->SoundOff->activeSelf());

    settings->SoundOnOff(0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Settings::GetInt("Sound"), 0);
    EXPECT_TRUE(settings->SoundOn->activeSelf());
    EXPECT_FALSE(settings->SoundOff->activeSelf());

    settings->SoundOnOff(2);  // not a choice: nothing changes
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(Settings::GetInt("Sound"), 0);
    EXPECT_TRUE(settings->SoundOn->activeSelf());
}

TEST_F(GameSettingSTest, SoundSwitchedOffStaysOffAtTheNextLaunch) {
    // Stored before Open(), so the mute has to come from the panel's start, with no call to
    // SoundOnOff.
    Settings::SetInt("Sound", 1);
    Open();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(settings->SoundOff->activeSelf());
    EXPECT_FALSE(settings->SoundOn->activeSelf());
}

// One row of stored choices and the highlights they should give. A null paleQuality means no
// button may be pale, either because a level was chosen by hand or because the governor's level
// has no button.
struct ColorCase {
    int quality;
    int sound;
    QualityLevel automatic;     // what the governor holds
    const char* orangeQuality;  // "Auto", "High", "Medium", "Low" or none
    const char* paleQuality;    // the level Auto holds, when it has a button
    const char* autoLabel;
    const char* orangeSound;  // "SoundOn" or "SoundOff"
};

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class ChangeButtonColorTest : public GameSettingSTest, public ::testing::WithParamInterface<ColorCase> {};

// The level in force is highlighted, not what is stored: with Auto (a stored 0), the Auto button
// and, paler, the level the governor holds, which Auto's label names too.
TEST_P(ChangeButtonColorTest, TheLevelInForceAndTheSoundStateAreHighlighted) {
    const ColorCase& c = GetParam();
    QualitySettings::SetAutoLevel(c.automatic);
    Settings::SetInt("Quality", c.quality);
    Settings::SetInt("Sound", c.sound);
    Open();
    settings->ChangeButtonColor();
    const std::pair<const char*, Ref<SceneObject>> buttons[] = {
        {"Auto", settings->AutoBtn}, {"High", settings->HighBtn},    {"Medium", settings->MediamBtn},
        {"Low", settings->LowBtn},   {"SoundOn", settings->SoundOn}, {"SoundOff", settings->SoundOff}};
    for (auto& [name, object] : buttons) {
        const std::string n = name;
        // The null test has to come first, since comparing a std::string with a null pointer is
        // undefined. orangeSound needs none, as each row sets it.
        const bool orange = (c.orangeQuality && n == c.orangeQuality) || n == c.orangeSound;
        const bool pale = c.paleQuality && n == c.paleQuality;
        // All six buttons are compared, so a stray highlight fails too. In the first row Auto is
        // orange, Low is pale, and High and Medium must be grey.
        EXPECT_EQ(ColorOf(object), orange ? kOrange : pale ? kPaleOrange : kGrey) << name;
    }
    EXPECT_EQ(settings->AutoBtn->GetComponentInChildren<Text>()->text, c.autoLabel);
}

// Rows with a stored 1, 2 or 3 give the governor a different level from the chosen one, so
// painting the governor's level there would fail. With Balanced no button turns pale, yet Auto's
// label still names the level.
INSTANTIATE_TEST_SUITE_P(
    Choices, ChangeButtonColorTest,
    ::testing::Values(ColorCase{0, 0, QualityLevel::Low, "Auto", "Low", "AUTO: LOW", "SoundOff"},
                      ColorCase{0, 1, QualityLevel::Balanced, "Auto", nullptr, "AUTO: BALANCED", "SoundOn"},
                      ColorCase{0, 1, QualityLevel::High, "Auto", "High", "AUTO: HIGH", "SoundOn"},
                      ColorCase{1, 1, QualityLevel::Low, "High", nullptr, "AUTO", "SoundOn"},
                      ColorCase{2, 0, QualityLevel::Low, "Medium", nullptr, "AUTO", "SoundOff"},
                      ColorCase{3, 1, QualityLevel::High, "Low", nullptr, "AUTO", "SoundOn"},
                      // Not a level: applied as Auto, so Auto is what is in force.
                      ColorCase{7, 0, QualityLevel::Medium, "Auto", "Medium", "AUTO: MEDIUM", "SoundOff"}));

// A level set for the run wins over the stored choice, and that is what the panel shows.
TEST_F(GameSettingSTest, ALevelSetForTheRunIsTheOneHighlighted) {
    Settings::SetInt("Quality", GameSettingS::kQualityHigh);
    Open();
    // Set after Open() and not stored, so the highlight can move from High to Low only if
    // ChangeButtonColor reads the level in force.
    QualitySettings::SetOverride(QualityLevel::Low);
    settings->ChangeButtonColor();
    EXPECT_EQ(ColorOf(settings->LowBtn), kOrange);
    EXPECT_EQ(ColorOf(settings->HighBtn), kGrey);
    // The override is static state, not part of the panel, so it is cleared here. A failed EXPECT
    // doesn't end the test, so this line is still reached.
    QualitySettings::SetOverride(std::nullopt);
}

struct QualityCase {
    int quality;
    bool shadows;
    float scale;
};

class QualityTest : public GameSettingSTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityTest, ChoiceIsStoredAndApplied) {
    const QualityCase& c = GetParam();
    Open();
    settings->SetQuality(c.quality);
    EXPECT_EQ(Settings::GetInt("Quality"), c.quality);
    EXPECT_EQ(QualitySettings::shadows(), c.shadows);
    EXPECT_FLOAT_EQ(QualitySettings::resolutionScale(), c.scale);

    h.Restart();  // applied again at the next launch, before the panel is opened
    // Shadows are on again before the panel opens, so in the Low row the change to off must come
    // from Open() reading the stored choice.
    EXPECT_TRUE(QualitySettings::shadows());
    Open();
    EXPECT_EQ(QualitySettings::shadows(), c.shadows);
    EXPECT_FLOAT_EQ(QualitySettings::resolutionScale(), c.scale);
}

// High and Medium expect the same shadows and scale, so only the Low row can show a change from
// the state after a restart.
INSTANTIATE_TEST_SUITE_P(Levels, QualityTest,
                         ::testing::Values(QualityCase{GameSettingS::kQualityHigh, true, 1.0f},
                                           QualityCase{GameSettingS::kQualityMedium, true, 1.0f},
                                           QualityCase{GameSettingS::kQualityLow, false, 0.5f}));

// Until the player chooses, the governor's level holds; a choice then wins over it, and a
// command line's level over both; choosing Auto again hands back to the governor.
TEST_F(GameSettingSTest, NoChoiceLeavesTheGovernorsLevelAndAChoiceWins) {
    QualitySettings::SetAutoLevel(QualityLevel::Low);
    Open();
    EXPECT_EQ(QualitySettings::level(), QualityLevel::Low);
    EXPECT_FALSE(QualitySettings::shadows());
    settings->SetQuality(GameSettingS::kQualityHigh);
    EXPECT_EQ(QualitySettings::level(), QualityLevel::High);
    // Medium differs from both the governor's Low and the chosen High, so the level read next
    // tells which source won.
    QualitySettings::SetOverride(QualityLevel::Medium);
    EXPECT_EQ(QualitySettings::level(), QualityLevel::Medium);
    // Cleared before Auto is chosen, or the level would stay Medium and hide the return to the
    // governor's Low.
    QualitySettings::SetOverride(std::nullopt);
    settings->SetQuality(GameSettingS::kQualityAuto);
    EXPECT_EQ(Settings::GetInt("Quality"), GameSettingS::kQualityAuto);
    EXPECT_TRUE(QualitySettings::automatic());
    EXPECT_EQ(QualitySettings::level(), QualityLevel::Low);
}

TEST_F(GameSettingSTest, UnknownQualityIsIgnored) {
    Open();
    settings->SetQuality(GameSettingS::kQualityLow);
    // Follows a valid choice, so ignoring 9 can be told from falling back to Auto: Low stays
    // stored and shadows stay off. A stored value that is no level is different and counts as
    // Auto.
    settings->SetQuality(9);
    EXPECT_EQ(Settings::GetInt("Quality"), GameSettingS::kQualityLow);
    EXPECT_FALSE(QualitySettings::shadows());
}

}  // namespace
