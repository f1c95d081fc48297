/*
 * Builds sample buffers by formula and wraps them in shared clips. The generators turn a duration
 * into a sample count, fill the buffer one sample at a time and pass it to Create. The one-off
 * sounds are faded at both ends first, while the hum instead fits whole cycles into its length so
 * that it can repeat.
 */
#include "platform/engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Only the fraction of the phase matters, so callers may let it grow without bound. Triangle runs
// from -1 at 0 through 1 at 0.5 and back towards -1.
float Wave(AudioClip::Waveform w, double phase) {  // phase in cycles
    double f = phase - std::floor(phase);
    switch (w) {
        case AudioClip::Waveform::Sine:
            return static_cast<float>(std::sin(kTwoPi * f));
        case AudioClip::Waveform::Square:
            return f < 0.5 ? 1.0f : -1.0f;
        case AudioClip::Waveform::Triangle:
            return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
        case AudioClip::Waveform::Saw:
            return static_cast<float>(2 * f - 1);
    }
    return 0.0f;
}

// Rounds to the nearest sample, so 0.5 s at 44100 gives 22050; a negative duration gives 0 and
// thus an empty clip.
int Count(float seconds, int frequency) {
    return std::max(0, static_cast<int>(std::lround(static_cast<double>(seconds) * frequency)));
}

// Short linear fades at both ends so that a clip starts and stops without a click.
void Fade(std::vector<float>& d, int frequency, float seconds = 0.005f) {
    // Capped at half the clip so the two ramps never overlap: 100 samples at 44100 get ramps of
    // 50, not 220.
    const int n = std::min(static_cast<int>(d.size()) / 2, Count(seconds, frequency));
    for (int i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        d[static_cast<size_t>(i)] *= g;
        d[d.size() - 1 - static_cast<size_t>(i)] *= g;
    }
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), frequency_(std::max(1, frequency)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hz, float seconds, Waveform wave,
                                           float amplitude, int frequency) {
    std::vector<float> d(static_cast<size_t>(Count(seconds, frequency)));
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = amplitude * Wave(wave, hz * static_cast<double>(i) / frequency);
    Fade(d, frequency);
    return Create(std::move(name), std::move(d), frequency);
}

std::shared_ptr<AudioClip> AudioClip::Sweep(std::string name, float fromHz, float toHz, float seconds,
                                            Waveform wave, float amplitude, int frequency) {
    std::vector<float> d(static_cast<size_t>(Count(seconds, frequency)));
    double phase = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        // Runs from 0 at the first sample to 1 at the last; a single sample would otherwise divide
        // by zero.
        const double t = d.size() > 1 ? static_cast<double>(i) / static_cast<double>(d.size() - 1) : 0.0;
        const double hz = fromHz + (toHz - fromHz) * t;
        d[i] = amplitude * static_cast<float>(1.0 - t) * Wave(wave, phase);
        // The phase is summed step by step because the pitch changes; multiplying the current
        // pitch by the elapsed time would give wrong pitches. At 441 Hz and 44100 samples per
        // second each step adds 0.01 cycle.
        phase += hz / frequency;
    }
    Fade(d, frequency);
    return Create(std::move(name), std::move(d), frequency);
}

std::shared_ptr<AudioClip> AudioClip::NoiseBurst(std::string name, float seconds, float amplitude,
                                                 uint32_t seed, int frequency) {
    std::vector<float> d(static_cast<size_t>(Count(seconds, frequency)));
    // Zero would stay zero through every xorshift step, so it is replaced by 1.
    uint32_t x = seed ? seed : 1;
    // Scaled so that the envelope reaches exp(-5), about 0.7 % of its start, at the end of any
    // length.
    const double decay = seconds > 0 ? 5.0 / (static_cast<double>(seconds) * frequency) : 0.0;
    for (size_t i = 0; i < d.size(); ++i) {
        x ^= x << 13;  // xorshift32: own generator, so sounds never disturb the game's random
        x ^= x >> 17;
        x ^= x << 5;
        const float white = static_cast<float>(x) / 2147483648.0f - 1.0f;
        d[i] = amplitude * white * static_cast<float>(std::exp(-decay * static_cast<double>(i)));
    }
    Fade(d, frequency, 0.002f);
    return Create(std::move(name), std::move(d), frequency);
}

std::shared_ptr<AudioClip> AudioClip::EngineHum(std::string name, float baseHz, float seconds,
                                                float amplitude, int frequency) {
    // Whole cycles of the base tone and of a 4 Hz wobble, so the loop point is seamless.
    const double wobbleHz = 4.0;
    // At least one wobble, so 1.1 s gives round(4.4) = 4 wobbles and a length of 1 s.
    const double cycles = std::max(1.0, std::round(seconds * wobbleHz));
    const double length = cycles / wobbleHz;
    // Rounds the pitch to whole cycles in that length: 110.3 Hz over 1 s becomes 110 Hz. The
    // partials at 2 and 3 times the base then fit as well.
    const double base = std::max(1.0, std::round(baseHz * length)) / length;
    std::vector<float> d(static_cast<size_t>(std::lround(length * frequency)));
    for (size_t i = 0; i < d.size(); ++i) {
        const double t = static_cast<double>(i) / frequency;
        const double wobble = 0.8 + 0.2 * std::sin(kTwoPi * wobbleHz * t);
        const double v = 0.6 * std::sin(kTwoPi * base * t) + 0.3 * std::sin(kTwoPi * 2 * base * t) +
                         0.1 * Wave(Waveform::Saw, 3 * base * t);
        d[i] = amplitude * static_cast<float>(wobble * v);
    }
    // No Fade here, since it would be heard as a dip at each repeat.
    return Create(std::move(name), std::move(d), frequency);
}

}  // namespace engine
