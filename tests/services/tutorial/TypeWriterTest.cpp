/*
 * Checks a component that types a label's text out step by step while a sound plays, and pauses
 * the sound once the text is complete. Make builds the label, the sound and the writer, and the
 * tests then run frames through the harness and compare the label with the expected prefix. The
 * first character appears during waking, so frame counts start from one character already typed.
 * The remaining tests cover an empty text, a stopped game clock, multi-byte and malformed text,
 * deactivation and the content helper.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/tutorial/TutorialContent.h"
#include "platform/engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "services/tutorial/TypeWriter.h"
#include "tests/support/Harness.h"

using Tarnwick::Tutorial::TypeWriter;

namespace {

class TypeWriterTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    engine::Text* label = nullptr;
    engine::AudioSource* sound = nullptr;

    // A label with `text` and a looping typing sound that starts on its own, then the writer.
    TypeWriter* Make(const std::string& text) {
        engine::Canvas* canvas = engine::Canvas::Create();
        engine::RectTransform* r = engine::RectTransform::Create("Statement", canvas->transform());
        // Kept inactive while it is put together, so that waking happens at SetActive(true), when
        // the text, clip and loop flag are already set.
        r->gameObject()->SetActive(false);
        label = r->gameObject()->AddComponent<engine::Text>();
        label->text = text;
        sound = r->gameObject()->AddComponent<engine::AudioSource>();
        sound->clip = engine::AudioClip::Tone("keys", 800, 0.5f);
        sound->SetLoop(true);
        auto* writer = r->gameObject()->AddComponent<TypeWriter>();
        r->gameObject()->SetActive(true);
        return writer;
    }
};

TEST_F(TypeWriterTest, EmptyLabelEndsAtOnceWithTheSoundPaused) {
    TypeWriter* w = Make("");
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(w->story, "");
    EXPECT_FALSE(sound->isPlaying());
    h.Advance(0.5);
    EXPECT_EQ(label->text, "");
}

TEST_F(TypeWriterTest, ThirtyCharactersTakeThirtyStepsThenTheSoundPauses) {
    const std::string text = "Pick up the man at the market";  // 29
    const std::string story = text + "!";
    // The frame numbers below depend on this length.
    ASSERT_EQ(story.size(), 30u);
    TypeWriter* w = Make(story);
    EXPECT_EQ(w->txt.get(), label);
    EXPECT_EQ(w->audioSource.get(), sound);
    EXPECT_EQ(w->story, story);

    // The first character is written as the writer wakes, one more at every frame after.
    EXPECT_EQ(label->text, "P");
    EXPECT_TRUE(sound->isPlaying());
    // Starts at 2 because Make already typed the first character; frame 2 expects "Pi".
    for (int frame = 2; frame <= 30; ++frame) {
        h.Frame();
        ASSERT_EQ(label->text, story.substr(0, frame)) << "frame " << frame;
        ASSERT_TRUE(sound->isPlaying()) << "frame " << frame;
    }
    // The sound still plays on the frame that types the last character; it takes one further step
    // to pause it.
    h.Frame();
    EXPECT_EQ(label->text, story);
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(TypeWriterTest, StoryIsReadOnceAndTypingAppendsToWhatTheLabelHolds) {
    TypeWriter* w = Make("abcdef");
    h.Frame();
    EXPECT_EQ(label->text, "ab");
    // The writer keeps its place in its own copy of the story, so replacing the label does not
    // restart it: the third letter lands after "X".
    label->text = "X";
    h.Frame();
    EXPECT_EQ(label->text, "Xc");
    h.Advance(0.5);
    EXPECT_EQ(label->text, "Xcdef");
    EXPECT_EQ(w->story, "abcdef");
}

TEST_F(TypeWriterTest, StoppedGameClockHaltsTypingAfterTheFirstCharacter) {
    // Stopped before Make, which shows that the first character does not depend on game time; the
    // 30 frames that follow add nothing.
    engine::Time::SetTimeScale(0);
    Make("Drive");
    h.Advance(1.0);
    EXPECT_EQ(label->text, "D");
    EXPECT_TRUE(sound->isPlaying());
    engine::Time::SetTimeScale(1);
    h.Advance(0.5);
    EXPECT_EQ(label->text, "Drive");
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(TypeWriterTest, PaceIsOneSixteenBitUnitPerStepAndTheLabelNeverHoldsHalfACharacter) {
    // "é" is one unit in two bytes; the rickshaw emoji is two units in four bytes.
    const std::string story =
        "a\xC3\xA9\xF0\x9F\x9B\xBA"
        "b";
    Make(story);
    EXPECT_EQ(label->text, "a");
    h.Frame();
    EXPECT_EQ(label->text, "a\xC3\xA9");
    h.Frame();
    // All four bytes arrive on the first of the emoji's two steps, so the next step leaves the
    // label unchanged.
    EXPECT_EQ(label->text, "a\xC3\xA9\xF0\x9F\x9B\xBA");
    h.Frame();  // the character's second unit
    EXPECT_EQ(label->text, "a\xC3\xA9\xF0\x9F\x9B\xBA");
    h.Frame();
    EXPECT_EQ(label->text, story);
    EXPECT_TRUE(sound->isPlaying());
    h.Frame();
    EXPECT_FALSE(sound->isPlaying());
}

TEST_F(TypeWriterTest, MalformedBytesAreTypedThroughOneByOne) {
    const std::string story =
        "a\xFF\xC3"
        "b";  // a stray byte and a cut-off sequence
    Make(story);
    // Fifteen frames, more than the four bytes need; only the final text is compared.
    h.Advance(0.5);
    EXPECT_EQ(label->text, story);
}

TEST_F(TypeWriterTest, DeactivationLeavesTheTextPartlyTyped) {
    Make("Passenger");
    h.Frame();
    label->gameObject()->SetActive(false);
    h.Advance(0.5);
    EXPECT_EQ(label->text, "Pa");
}

TEST_F(TypeWriterTest, ContentHelperGivesTheLabelItsTypingSound) {
    engine::Canvas* canvas = engine::Canvas::Create();
    engine::RectTransform* r = engine::RectTransform::Create("Statement", canvas->transform());
    auto* text = r->gameObject()->AddComponent<engine::Text>();
    text->text = "Go!";
    TypeWriter* w = content::AddTypeWriter(*text);
    ASSERT_NE(w->audioSource.get(), nullptr);
    EXPECT_TRUE(w->audioSource->isPlaying());
    EXPECT_TRUE(w->audioSource->loop());
    EXPECT_EQ(text->text, "G");
    // Nine frames cover the two remaining letters and the step that pauses the sound.
    h.Advance(0.3);
    EXPECT_EQ(text->text, "Go!");
    EXPECT_FALSE(w->audioSource->isPlaying());
}

}  // namespace
