/*
 * Renders sounds as arrays of mono float samples and hands each array to an AudioClip. A tune is
 * built beat by beat: the lead, bass and optional drums are computed for a sample's time, summed
 * and written to that beat's slot. Each layer is shaped by an envelope that reaches zero at the
 * end of its beat or bar, which keeps the joins and the loop point quiet. Loop renders anew on
 * each call, while the click and the chime are rendered once and then shared.
 */
#include "content/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine/Check.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/audio/AudioClip.h"

namespace content::sound {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 2.0f * engine::Mathf::PI;

// Equal temperament from A3: 0 gives 220 Hz, 12 gives 440 Hz, and negative values go lower.
float Hz(int semitones) {
    return 220.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

// Phase counts cycles, not radians. It starts at the peak (0 gives 1, 0.25 gives 0, 0.5 gives -1),
// so the caller's attack ramp is what prevents a click at the note's start.
float Triangle(float phase) {
    const float t = phase - std::floor(phase);
    return 4.0f * std::abs(t - 0.5f) - 1.0f;
}

// A softened square: the first three odd harmonics.
float Hollow(float phase) {
    const float w = kTwoPi * phase;
    return (std::sin(w) + std::sin(3 * w) / 3 + std::sin(5 * w) / 5) * 0.9f;
}

// Deterministic white noise in -1..1.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    float Next() {
        // Unsigned overflow wraps, which the generator relies on. The top 24 bits divided by 2^23
        // span 0 to just under 2, hence the shift by -1.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

}  // namespace

std::shared_ptr<engine::AudioClip> Loop(const char* name, const Tune& tune) {
    RICKSHAW_CHECK(!tune.melody.empty() && tune.bass.size() * 4 == tune.melody.size(),
                   "a tune needs one bass note per four melody notes");
    const int beatSamples = static_cast<int>(tune.beatSeconds * kRate);
    const int beats = static_cast<int>(tune.melody.size());
    std::vector<float> samples(static_cast<size_t>(beatSamples) * beats, 0.0f);
    // Seeded afresh per call, so the same tune always renders the same samples.
    Noise noise;
    const float bar = 4 * tune.beatSeconds;
    for (int beat = 0; beat < beats; ++beat) {
        const int note = tune.melody[beat];
        const float bassHz = Hz(tune.bass[std::min<size_t>(beat / 4, tune.bass.size() - 1)] - 12);
        for (int i = 0; i < beatSamples; ++i) {
            const float t = static_cast<float>(i) / kRate;
            // The bass note rings across its whole bar, so its time runs on over the beats: with
            // 0.25 s beats, beat 6 starts at 0.5 s.
            const float sinceBar = t + static_cast<float>(beat % 4) * tune.beatSeconds;
            // Plucked: a quick attack, an exponential decay, zero at the beat's end.
            const float fadeOut = 1.0f - t / tune.beatSeconds;
            const float env = std::min(1.0f, t / 0.01f) * std::exp(-tune.leadDecay * t) * fadeOut;
            float v = 0.0f;
            // Any negative note is a rest for the lead alone; bass and drums carry on.
            if (note >= 0)
                v += tune.leadAmplitude * env *
                     (tune.squareLead ? Hollow(Hz(note) * t) : Triangle(Hz(note) * t));
            const float bassEnv =
                std::min(1.0f, sinceBar / 0.02f) * std::exp(-1.5f * sinceBar) * (1.0f - sinceBar / bar);
            v += 0.22f * bassEnv * std::sin(kTwoPi * bassHz * sinceBar);
            if (tune.drums) {
                // A kick: a sine falling from 120 Hz to 45 Hz within 60 ms.
                const float kickHz = 45.0f + 75.0f * std::exp(-t / 0.03f);
                v += 0.35f * std::exp(-t / 0.07f) * fadeOut * std::sin(kTwoPi * kickHz * t);
                // A hi-hat on the off-beat.
                const float half = tune.beatSeconds / 2;
                if (t >= half) v += 0.06f * std::exp(-(t - half) / 0.02f) * fadeOut * noise.Next();
            }
            // At the default lead amplitude the layers' peaks sum to at most 0.28 + 0.22 + 0.35 +
            // 0.06 = 0.91, so raising one may need another lowered to stay within 1.
            samples[static_cast<size_t>(beat) * beatSamples + i] = v;
        }
    }
    return engine::AudioClip::Create(name, std::move(samples), kRate);
}

std::shared_ptr<engine::AudioClip> Click() {
    static std::shared_ptr<engine::AudioClip> clip = [] {
        const int n = static_cast<int>(0.035f * kRate);
        std::vector<float> samples(n);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            samples[i] = 0.5f * std::exp(-t / 0.006f) * std::sin(kTwoPi * 1500.0f * t) * (1.0f - t / 0.035f);
        }
        return engine::AudioClip::Create("Click", std::move(samples), kRate);
    }();
    return clip;
}

std::shared_ptr<engine::AudioClip> Chime() {
    static std::shared_ptr<engine::AudioClip> clip = [] {
        constexpr float kNote = 0.12f;  // the second note starts here
        constexpr float kLength = 0.6f;
        const int n = static_cast<int>(kLength * kRate);
        std::vector<float> samples(n);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float end = 1.0f - t / kLength;
            // A bell: the fundamental with a bright inharmonic partial, E6 then A6.
            auto bell = [&](float hz, float since) {
                // Before its start a note must be silent: a negative time would make the decay
                // grow and the attack negative.
                if (since < 0) return 0.0f;
                return std::min(1.0f, since / 0.003f) * std::exp(-since / 0.18f) *
                       (std::sin(kTwoPi * hz * since) + 0.35f * std::sin(kTwoPi * hz * 2.76f * since));
            };
            samples[i] = 0.3f * end * (bell(Hz(31), t) + bell(Hz(36), t - kNote));
        }
        return engine::AudioClip::Create("Purchase", std::move(samples), kRate);
    }();
    return clip;
}

}  // namespace content::sound
