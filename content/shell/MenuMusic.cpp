/*
 * Synthesizes the menu tune as raw samples, a triangle-wave melody over a sine bass, and wraps
 * them in a clip. The outer loop walks the melody beats and the inner one the samples of each
 * beat, mixing both voices.
 */
#include "content/shell/MenuMusic.h"

#include <array>
#include <cmath>
#include <vector>

#include "platform/engine/Mathf.h"
#include "platform/engine/audio/AudioClip.h"

namespace content {

namespace {

constexpr int kRate = 22050;
constexpr float kBeat = 0.25f;  // seconds per melody note
constexpr int kBeats = 32;      // 8 s

// Semitones above A3 (220 Hz); -1 is a rest. A major pentatonic, two phrases.
constexpr std::array<int, kBeats> kTune = {12, 14, 16, 19, 16, 14, 12, -1, 9,  12, 14, 12, 9,  7,  9,  -1,
                                           12, 14, 16, 19, 21, 19, 16, 14, 16, 14, 12, 9,  12, -1, 12, -1};
// One bass note per bar of four beats.
constexpr std::array<int, kBeats / 4> kBass = {0, 0, -3, -5, 0, 0, -3, -5};

// Twelve semitones double the frequency: 12 gives 440 Hz and -12 gives 110 Hz.
float Hz(int semitones) {
    return 220.0f * std::pow(2.0f, semitones / 12.0f);
}

// Phase counts whole cycles: 0 gives 1, 0.5 gives -1, and 1 is back at 1.
float Triangle(float phase) {
    const float t = phase - std::floor(phase);
    return 4.0f * std::abs(t - 0.5f) - 1.0f;
}

}  // namespace

std::shared_ptr<engine::AudioClip> MenuMusicLoop() {
    // Built on the first call only; later calls share the same clip.
    static std::shared_ptr<engine::AudioClip> clip = [] {
        // 5512.5 is cut to 5512 samples, so the loop is a hair under 8 seconds.
        const int beatSamples = static_cast<int>(kBeat * kRate);
        std::vector<float> samples(static_cast<size_t>(beatSamples) * kBeats, 0.0f);
        for (int beat = 0; beat < kBeats; ++beat) {
            const int note = kTune[beat];
            const float bassHz = Hz(kBass[beat / 4] - 12);
            for (int i = 0; i < beatSamples; ++i) {
                const float t = static_cast<float>(i) / kRate;
                // Bass time runs on through the four beats of a bar (beat 6 starts at 0.5 s), so
                // its note rings on instead of being struck again.
                const float sinceBar = t + static_cast<float>(beat % 4) * kBeat;
                // Plucked envelope: quick attack, exponential decay, zero at the note's end.
                const float env = std::min(1.0f, t / 0.01f) * std::exp(-6.0f * t) * (1.0f - t / kBeat);
                float v = 0.0f;
                if (note >= 0) v += 0.28f * env * Triangle(Hz(note) * t);
                const float bassEnv = std::min(1.0f, sinceBar / 0.02f) * std::exp(-1.5f * sinceBar) *
                                      (1.0f - sinceBar / (4 * kBeat));
                // The peaks of 0.28 and 0.22 add up to at most 0.5, so the mix cannot clip.
                v += 0.22f * bassEnv * std::sin(2.0f * engine::Mathf::PI * bassHz * sinceBar);
                samples[static_cast<size_t>(beat) * beatSamples + i] = v;
            }
        }
        return engine::AudioClip::Create("MenuMusic", std::move(samples), kRate);
    }();
    return clip;
}

}  // namespace content
