#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/System.h"

namespace engine {

class AudioClip;

// The mixer. Sources start, change and stop voices here (main loop); the window layer's audio
// callback calls Mix from its own thread. Mix copies the voices under the lock, renders
// without it and writes back the play positions, so it never touches scene objects and
// holds the lock only for copies. Without a device attached (headless, tests) the voices
// advance by the frame's real time at the end of each frame, so sounds still end.
// The window layer closes its device before the World goes away.
class AudioSystem : public System {
public:
    struct VoiceSettings {
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool mute = false;
        bool paused = false;
    };
    struct VoiceState {
        bool exists = false;
        bool sounding = false;  // not finished, not paused
        double seconds = 0;     // play position in the clip
    };

    // Adds interleaved stereo samples of every voice to nothing: fills `frames` frames of
    // `stereoOut` (2 floats per frame) at `sampleRate`, clamped to -1..1. Thread-safe.
    void Mix(float* stereoOut, int frames, int sampleRate);
    void SetDeviceAttached(bool attached);
    bool deviceAttached() const;

    // Voices (main loop). `owner` groups the voices of one source.
    uint64_t StartVoice(uint64_t owner, std::shared_ptr<const AudioClip> clip, const VoiceSettings& s,
                        bool oneShot, float oneShotScale = 1.0f);
    void UpdateOwner(uint64_t owner, const VoiceSettings& s);  // one-shots keep their own volume
    void SetOwnerPaused(uint64_t owner, bool paused);
    void StopVoice(uint64_t voice);
    void StopOwner(uint64_t owner);
    VoiceState QueryVoice(uint64_t voice) const;
    bool OwnerSounding(uint64_t owner) const;
    int voiceCount() const;

    void EndFrame() override;

private:
    struct Voice {
        uint64_t id = 0;
        uint64_t owner = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        float oneShotScale = 1.0f;
        bool oneShot = false;
        bool finished = false;
        double position = 0;  // in clip samples
    };
    static void Render(Voice& v, float* out, int frames, int sampleRate, float gain);
    void Advance(double seconds);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    uint64_t nextId_ = 1;
    bool deviceAttached_ = false;
};

}  // namespace engine
