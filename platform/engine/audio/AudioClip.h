#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: a mono float buffer at a sample rate. Immutable once made, so the audio thread
// reads it without locks; sources share it through shared_ptr.
class AudioClip {
public:
    enum class Waveform { Sine, Square, Triangle, Saw };

    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                             int frequency = 44100);

    // A tone with 5 ms fades at both ends (no clicks).
    static std::shared_ptr<AudioClip> Tone(std::string name, float hz, float seconds,
                                           Waveform wave = Waveform::Sine, float amplitude = 0.5f,
                                           int frequency = 44100);
    // A tone gliding from one pitch to another (coins, power-ups), fading out.
    static std::shared_ptr<AudioClip> Sweep(std::string name, float fromHz, float toHz, float seconds,
                                            Waveform wave = Waveform::Sine, float amplitude = 0.5f,
                                            int frequency = 44100);
    // White noise decaying exponentially over its length (crashes, thuds); deterministic.
    static std::shared_ptr<AudioClip> NoiseBurst(std::string name, float seconds, float amplitude = 0.5f,
                                                 uint32_t seed = 1, int frequency = 44100);
    // A looping engine hum: harmonics of baseHz with a slow wobble, a whole number of wobbles
    // long so the loop is seamless.
    static std::shared_ptr<AudioClip> EngineHum(std::string name, float baseHz, float seconds = 1.0f,
                                                float amplitude = 0.4f, int frequency = 44100);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int samples() const { return static_cast<int>(data_.size()); }
    float length() const { return frequency_ > 0 ? static_cast<float>(data_.size()) / frequency_ : 0.0f; }
    const std::vector<float>& data() const { return data_; }

    AudioClip(std::string name, std::vector<float> samples, int frequency);

private:
    std::string name_;
    std::vector<float> data_;
    int frequency_;
};

}  // namespace engine
