#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Behaviour.h"

namespace engine {

class AudioClip;

// Plays clips through the AudioSystem's mixer. Playback runs on real time (not the game
// clock). Settings reach a playing sound at once. Disabling the component or deactivating its
// object stops it; playOnAwake starts `clip` whenever the source becomes enabled.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;  // used by the next Play
    bool playOnAwake = true;

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);  // playback rate, clamped to 0..3
    bool loop() const { return loop_; }
    void SetLoop(bool v);
    bool mute() const { return mute_; }
    void SetMute(bool v);

    // Starts `clip` from the beginning (restarts it when playing).
    void Play();
    void Pause();  // every sound of this source holds its place
    void UnPause();
    void Stop();  // `clip` and one-shots
    // Plays a clip once over whatever else is playing, at volume x volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);

    bool isPlaying() const;  // `clip` or a one-shot is sounding (not paused)
    float time() const;      // seconds into `clip`

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PushSettings();
    uint64_t key() const;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    uint64_t mainVoice_ = 0;
};

}  // namespace engine
