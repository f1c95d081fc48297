/*
 * Tests how audio sources turn clips into mixed stereo output, and what the synthesised clips
 * contain. With a device attached, the tests play the device's part: each call to Mix pulls
 * interleaved frames and moves the voices on by that many frames. Without one, sounds advance with
 * the harness's frame time instead. One test pulls the mix from a second thread while the main
 * thread changes sources. The clip test at the end needs no world and reads the sample data
 * directly.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in order of declaration, and both the
    // mixer lookup and the speaker object need the world it installs.
    engine::testing::Harness h;
    AudioSystem& mixer = World::Get().GetSystem<AudioSystem>();
    SceneObject* object = SceneObject::Create("speaker");

    // The source is added to an active object and so is enabled before it has a clip. Setting
    // `playOnAwake` here therefore starts nothing until the source is enabled again.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        auto* s = object->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->clip = std::move(clip);
        return s;
    }
    // A clip whose samples are 0.1, 0.2, ..., so the mix shows which sample played.
    static std::shared_ptr<AudioClip> Ramp(int n, int rate) {
        std::vector<float> d(static_cast<size_t>(n));
        // Ten samples end at exactly 1.0; a longer ramp would leave the -1 to 1 range and run into
        // the mixer's clamp.
        for (int i = 0; i < n; ++i) d[static_cast<size_t>(i)] = 0.1f * (i + 1);
        return AudioClip::Create("ramp", d, rate);
    }
    // Returns two floats per frame, so frame i sits at out[2 * i] and out[2 * i + 1]. The 99 fill
    // exposes samples the mixer failed to write, which matters where silence is expected.
    // Successive calls continue where the last one stopped.
    std::vector<float> Mix(int frames, int rate) {
        std::vector<float> out(static_cast<size_t>(2 * frames), 99.0f);
        mixer.Mix(out.data(), frames, rate);
        return out;
    }
};

TEST_F(AudioTest, LoopingSourceAtHalfVolumeUnderHalfListenerVolume) {
    mixer.SetDeviceAttached(true);
    AudioSource* s = MakeSource(Ramp(4, 1000));
    s->SetLoop(true);
    s->SetVolume(0.5f);
    AudioListener::SetVolume(0.5f);
    s->Play();
    auto out = Mix(10, 1000);  // same rate: one clip sample per frame, wrapping after 4
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    for (int i = 0; i < 10; ++i) {
        // Source and listener volumes multiply, 0.5 * 0.5 = 0.25, so the first sample of 0.1 comes
        // out as 0.025 on both channels.
        EXPECT_NEAR(out[2 * i], expected[i] * 0.25f, 1e-6f) << i;
        EXPECT_NEAR(out[2 * i + 1], expected[i] * 0.25f, 1e-6f) << i;
    }
    EXPECT_TRUE(s->isPlaying());
    // 10 modulo 4 leaves the position at sample 2, which is 0.002 s at 1000 samples a second.
    EXPECT_NEAR(s->time(), 0.002f, 1e-6f);  // 10 samples into a 4-sample loop
}

TEST_F(AudioTest, NonLoopingSourceEndsAndTheRestIsSilence) {
    mixer.SetDeviceAttached(true);
    AudioSource* s = MakeSource(Ramp(3, 1000));
    s->Play();
    auto out = Mix(5, 1000);
    // Index 4 is the third frame, the clip's last sample; indices 6 and 8 are the two frames past
    // its end, which must be written as zeros.
    EXPECT_NEAR(out[4], 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(out[6], 0.0f);
    EXPECT_FLOAT_EQ(out[8], 0.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ResamplesByClipRateAndPitch) {
    mixer.SetDeviceAttached(true);
    AudioSource* s = MakeSource(Ramp(8, 1000));
    s->SetPitch(2.0f);  // every other clip sample at the device rate
    s->Play();
    // The three frames read clip positions 0, 2 and 4, hence 0.1, 0.3 and 0.5.
    auto out = Mix(3, 1000);
    EXPECT_NEAR(out[0], 0.1f, 1e-6f);
    EXPECT_NEAR(out[2], 0.3f, 1e-6f);
    EXPECT_NEAR(out[4], 0.5f, 1e-6f);
    s->SetPitch(1.0f);
    // Play on a source that is part of the way through starts again at the first sample, as the
    // 0.1 below confirms.
    s->Play();
    out = Mix(2, 2000);  // device twice the clip rate: halfway samples interpolate
    EXPECT_NEAR(out[0], 0.1f, 1e-6f);
    // Each device frame moves 1000 / 2000 = 0.5 clip samples, so the second frame lies midway
    // between 0.1 and 0.2.
    EXPECT_NEAR(out[2], 0.15f, 1e-6f);
}

TEST_F(AudioTest, PauseHoldsUnPauseResumesStopRewinds) {
    mixer.SetDeviceAttached(true);
    AudioSource* s = MakeSource(Ramp(10, 1000));
    s->Play();
    // Uses up 0.1 and 0.2. The mix made while paused must not move the position, so 0.3 comes next
    // after UnPause.
    Mix(2, 1000);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    auto out = Mix(2, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    s->UnPause();
    out = Mix(1, 1000);
    EXPECT_NEAR(out[0], 0.3f, 1e-6f);  // carries on from the third sample
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // Unlike UnPause, Play after Stop begins at the first sample again.
    s->Play();
    out = Mix(1, 1000);
    EXPECT_NEAR(out[0], 0.1f, 1e-6f);
}

TEST_F(AudioTest, OneShotsLayerOverTheClipAndMuteSilencesBoth) {
    mixer.SetDeviceAttached(true);
    auto ones = AudioClip::Create("ones", std::vector<float>(100, 1.0f), 1000);
    AudioSource* s = MakeSource(Ramp(10, 1000));
    s->Play();
    s->PlayOneShot(ones, 0.5f);
    s->PlayOneShot(ones, 0.25f);
    auto out = Mix(1, 1000);
    // The sum is 0.85, kept below 1 so that clamping cannot hide a missing or doubled layer.
    EXPECT_NEAR(out[0], 0.1f + 0.5f + 0.25f, 1e-6f);
    s->SetMute(true);
    out = Mix(1, 1000);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_TRUE(s->isPlaying());  // muted, not stopped
}

TEST_F(AudioTest, OutputIsClamped) {
    mixer.SetDeviceAttached(true);
    auto loud = AudioClip::Create("loud", std::vector<float>(10, 0.9f), 1000);
    AudioSource* s = MakeSource(loud);
    // No call to Play: one-shots sound without the main clip. Two at 0.9 add up to 1.8, which must
    // be cut to 1.0.
    s->PlayOneShot(loud);
    s->PlayOneShot(loud);
    auto out = Mix(1, 1000);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    AudioSource* s = MakeSource(AudioClip::Tone("horn", 440, 1.0f), true);
    EXPECT_FALSE(s->isPlaying());  // the clip came after the source was enabled
    // Switching off and on again, now with a clip in place, is what sets off `playOnAwake`.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    // Deactivating the object disables the source with it, although the source's own enabled flag
    // was not touched.
    object->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // a disabled source does not play
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(h.HasLog("Can not play a disabled audio source", LogLevel::Warning));
}

TEST_F(AudioTest, WithoutADeviceSoundsAdvanceByFrameTime) {
    AudioSource* s = MakeSource(AudioClip::Tone("coin", 880, 0.5f));
    s->Play();
    // Mix is never called here; the harness's frames alone carry the 0.5 s tone to 0.3 s.
    h.Advance(0.3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 0.01f);
    s->PlayOneShot(AudioClip::NoiseBurst("crash", 0.1f));
    // 0.6 s in total is past the tone's 0.5 s, and the 0.1 s burst is over too.
    h.Advance(0.3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mixer.voiceCount(), 1);  // finished one-shots are dropped; the main voice stays
}

TEST_F(AudioTest, DestroyingTheSourceStopsItsVoices) {
    AudioSource* s = MakeSource(AudioClip::EngineHum("hum", 90));
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(AudioClip::Tone("beep", 1000, 2.0f));
    // One voice for the looping clip and one for the beep. The loop has no end and the beep lasts
    // 2 s, so neither could have finished by itself when the count is read again.
    EXPECT_EQ(mixer.voiceCount(), 2);
    Destroy(object);
    // Destroy is deferred, so the voices are checked only after a frame has carried it out.
    h.Frame();
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(AudioTest, MixingOnAnotherThreadWhileTheGameChangesSources) {
    mixer.SetDeviceAttached(true);
    auto hum = AudioClip::EngineHum("hum", 90, 0.5f);
    // Both are atomic because the two threads share them. The device thread only counts bad
    // samples, and the assertion is made on the main thread after the join.
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    // Stands in for the audio device, mixing without pause into its own buffer. The range test is
    // written as a negation so that NaN, which fails every comparison, counts as bad too.
    std::thread device([&] {
        std::vector<float> buf(2 * 256);
        while (!stop) {
            mixer.Mix(buf.data(), 256, 48000);
            for (float v : buf)
                if (!(v >= -1.0f && v <= 1.0f)) ++bad;
        }
    });
    // Every pass adds another source to the same object and every third one is destroyed, so 200
    // of the 300 remain. Loops, one-shots and volumes from 0 to 0.9 vary along the way, so voices
    // start, end and vanish while the other thread mixes.
    for (int i = 0; i < 300; ++i) {
        AudioSource* s = MakeSource(hum);
        s->SetLoop(i % 2 == 0);
        s->Play();
        s->PlayOneShot(hum, 0.3f);
        s->SetVolume(0.1f * (i % 10));
        if (i % 3 == 0) Destroy(s);
        h.Frame();
    }
    // Has to come before the join, which would otherwise wait for a loop that never ends.
    stop = true;
    device.join();
    EXPECT_EQ(bad.load(), 0);
}

TEST(AudioClipTest, SynthesisedClipsHaveTheirLengthAndStayInRange) {
    struct Case {
        std::shared_ptr<AudioClip> clip;
        float seconds;
    };
    const Case cases[] = {
        {AudioClip::Tone("t", 440, 0.25f, AudioClip::Waveform::Square), 0.25f},
        {AudioClip::Sweep("s", 600, 1200, 0.2f), 0.2f},
        {AudioClip::NoiseBurst("n", 0.4f, 0.8f, 7), 0.4f},
        {AudioClip::EngineHum("h", 80, 1.0f), 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip->name());
        EXPECT_NEAR(c.clip->length(), c.seconds, 1e-3f);
        float peak = 0;
        for (float v : c.clip->data()) peak = std::max(peak, std::fabs(v));
        // Guards against a clip of the right length that is silent.
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
    }
    // Seamless loop: the step from the hum's last sample to its first is no larger than the
    // steps inside it.
    auto hum = AudioClip::EngineHum("h", 80, 1.0f);
    const auto& d = hum->data();
    float maxStep = 0;
    // The largest jump between neighbouring samples is the yardstick for the jump made when the
    // loop wraps round.
    for (size_t i = 1; i < d.size(); ++i) maxStep = std::max(maxStep, std::fabs(d[i] - d[i - 1]));
    EXPECT_LE(std::fabs(d.front() - d.back()), maxStep);
    // Tones fade in and out: no click at either end.
    auto tone = AudioClip::Tone("t", 440, 0.25f, AudioClip::Waveform::Square);
    // A square wave shows this best: without the fade it would begin at full level, not at zero.
    EXPECT_FLOAT_EQ(tone->data().front(), 0.0f);
    EXPECT_LT(std::fabs(tone->data().back()), 0.01f);
}

}  // namespace
