#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace render {

// The SDL audio output. Its callback (on SDL's audio thread) asks the mixer for interleaved
// float frames. Where no sound card or server exists it falls back, quietly, to SDL's dummy
// driver, which consumes audio at the real rate without playing it.
class AudioDevice {
public:
    // Fills `frames` frames of `channels` interleaved samples; called on the audio thread.
    using Mixer = std::function<void(float* out, int frames, int channels, int sampleRate)>;

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    void SetMixer(Mixer mixer);
    bool open() const { return device_ != 0; }
    const std::string& driver() const { return driver_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

private:
    static void Callback(void* self, uint8_t* stream, int len);
    bool Open();

    bool initialised_ = true;
    uint32_t device_ = 0;
    std::string driver_;
    int sampleRate_ = 0, channels_ = 0;
    std::mutex mixerLock_;
    Mixer mixer_;
};

}  // namespace render
