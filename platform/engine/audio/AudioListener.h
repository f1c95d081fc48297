#pragma once

namespace engine {

// The global audio volume, read by the mixer on the audio thread.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float v);  // clamped to 0..1
};

}  // namespace engine
