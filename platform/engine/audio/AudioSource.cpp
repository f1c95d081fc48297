/*
 * Turns one component's settings into mixer voices grouped under key(). Setters store the value
 * before pushing it, so they work without a world and the next voice starts with it. Play
 * remembers its voice in mainVoice_ for restarts and time(); one-shots are reached only through
 * the owner key. Disabling or destroying the source removes both kinds.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSystem.h"

namespace engine {

namespace {
// Null without a world or during its teardown, so a late destructor simply skips the mixer.
AudioSystem* Mixer() {
    return CurrentWorld::Exists() ? CurrentWorld::FindSystem<AudioSystem>() : nullptr;
}
float Clamp(float v, float lo, float hi) {
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}
}  // namespace

// A copy takes the settings but starts unpaused and without a voice, as the playing one belongs to
// the other source's key.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      playOnAwake(other.playOnAwake),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      mute_(other.mute_) {}

AudioSource::~AudioSource() {
    if (AudioSystem* m = Mixer()) m->StopOwner(key());
}

uint64_t AudioSource::key() const {
    // Generation 2 with index 5 gives 0x200000005, so a reused index under a new generation never
    // matches the old voices.
    return (static_cast<uint64_t>(id().generation) << 32) | id().index;
}

void AudioSource::PushSettings() {
    if (AudioSystem* m = Mixer()) m->UpdateOwner(key(), {volume_, pitch_, loop_, mute_, paused_});
}

void AudioSource::SetVolume(float v) {
    volume_ = Clamp(v, 0.0f, 1.0f);
    PushSettings();
}
void AudioSource::SetPitch(float p) {
    pitch_ = Clamp(p, 0.0f, 3.0f);
    PushSettings();
}
void AudioSource::SetLoop(bool v) {
    loop_ = v;
    PushSettings();
}
void AudioSource::SetMute(bool v) {
    mute_ = v;
    PushSettings();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    AudioSystem& m = CurrentWorld::System<AudioSystem>();
    // Only the main voice restarts; one-shots already sounding stay in the mixer.
    if (mainVoice_) m.StopVoice(mainVoice_);
    mainVoice_ = 0;
    paused_ = false;
    PushSettings();  // one-shots resume with the source
    if (!clip) return;
    mainVoice_ = m.StartVoice(key(), clip, {volume_, pitch_, loop_, mute_, false}, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    AudioSystem& m = CurrentWorld::System<AudioSystem>();
    // Never loops, and when started on a paused source it waits for UnPause. A negative scale
    // counts as 0.
    m.StartVoice(key(), std::move(oneShot), {volume_, pitch_, false, mute_, paused_}, true,
                 std::max(0.0f, volumeScale));
}

void AudioSource::Pause() {
    paused_ = true;
    if (AudioSystem* m = Mixer()) m->SetOwnerPaused(key(), true);
}

void AudioSource::UnPause() {
    paused_ = false;
    if (AudioSystem* m = Mixer()) m->SetOwnerPaused(key(), false);
}

void AudioSource::Stop() {
    paused_ = false;
    if (AudioSystem* m = Mixer()) m->StopOwner(key());
    mainVoice_ = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* m = Mixer();
    return m && m->OwnerSounding(key());
}

float AudioSource::time() const {
    AudioSystem* m = Mixer();
    // Voice ids start at 1, so 0 means no voice.
    if (!m || !mainVoice_) return 0.0f;
    return static_cast<float>(m->QueryVoice(mainVoice_).seconds);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
