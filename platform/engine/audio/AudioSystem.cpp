/*
 * Holds the voices in one list behind mutex_ and mixes them in blocks. Control calls edit the list
 * by owner or voice id; Mix works on a snapshot, so such edits can happen during rendering and are
 * matched up by id afterwards. EndFrame drives the same path without an output buffer when no
 * device is attached, which keeps positions and endings consistent in both cases.
 */
#include "platform/engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioListener.h"

namespace engine {

namespace {
constexpr int kVirtualRate = 48000;  // the rate voices advance at without a device
}

void AudioSystem::SetDeviceAttached(bool attached) {
    std::lock_guard lock(mutex_);
    deviceAttached_ = attached;
}

bool AudioSystem::deviceAttached() const {
    std::lock_guard lock(mutex_);
    return deviceAttached_;
}

// Ids count up and are not reused, so a stale id finds nothing instead of another sound.
uint64_t AudioSystem::StartVoice(uint64_t owner, std::shared_ptr<const AudioClip> clip,
                                 const VoiceSettings& s, bool oneShot, float oneShotScale) {
    std::lock_guard lock(mutex_);
    Voice v;
    v.id = nextId_++;
    v.owner = owner;
    v.clip = std::move(clip);
    v.settings = s;
    v.oneShot = oneShot;
    v.oneShotScale = oneShotScale;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioSystem::UpdateOwner(uint64_t owner, const VoiceSettings& s) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.owner != owner) continue;
        if (v.oneShot) {
            // A one-shot follows the source's volume, pitch and mute, never its loop.
            v.settings.volume = s.volume;
            v.settings.pitch = s.pitch;
            v.settings.mute = s.mute;
        } else {
            v.settings = s;
        }
    }
}

void AudioSystem::SetOwnerPaused(uint64_t owner, bool paused) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.owner == owner) v.settings.paused = paused;
}

// A block being mixed may still contain the voice, since Mix renders from its own copy.
void AudioSystem::StopVoice(uint64_t voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void AudioSystem::StopOwner(uint64_t owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [owner](const Voice& v) { return v.owner == owner; });
}

AudioSystem::VoiceState AudioSystem::QueryVoice(uint64_t voice) const {
    std::lock_guard lock(mutex_);
    // Position is in clip samples: 22050 in a 44100 Hz clip reads as 0.5 seconds. An unknown id
    // returns exists = false.
    for (const Voice& v : voices_)
        if (v.id == voice)
            return {true, !v.finished && !v.settings.paused, v.clip ? v.position / v.clip->frequency() : 0.0};
    return {};
}

bool AudioSystem::OwnerSounding(uint64_t owner) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_)
        if (v.owner == owner && !v.finished && !v.settings.paused) return true;
    return false;
}

int AudioSystem::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

// Adds one voice into `out` (or only advances it when out is null), linear interpolation
// between clip samples at the voice's rate.
void AudioSystem::Render(Voice& v, float* out, int frames, int sampleRate, float gain) {
    // Mix skips voices without a clip, so the pointer is set here.
    const AudioClip& clip = *v.clip;
    const int n = clip.samples();
    if (n == 0) {
        v.finished = true;
        return;
    }
    const float* data = clip.data().data();
    // Clip samples per output frame: a 22050 Hz clip at 44100 output and pitch 1 steps by 0.5. At
    // pitch 0 the voice stands still and does not finish.
    const double step = static_cast<double>(clip.frequency()) / sampleRate * v.settings.pitch;
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        if (pos >= n) {
            if (!v.settings.loop) {
                v.finished = true;
                break;
            }
            // Keeps the overshoot, so 100.5 in a 100-sample loop continues at 0.5 without a timing
            // jump.
            pos = std::fmod(pos, static_cast<double>(n));
        }
        if (out) {
            const int i0 = static_cast<int>(pos);
            // The last sample blends into the first when looping and into itself otherwise, which
            // keeps the index in range.
            const int i1 = i0 + 1 < n ? i0 + 1 : (v.settings.loop ? 0 : i0);
            const float f = static_cast<float>(pos - i0);
            const float s = (data[i0] + (data[i1] - data[i0]) * f) * gain;
            out[2 * i] += s;
            out[2 * i + 1] += s;
        }
        pos += step;
    }
    // Marks a clip that ends exactly with the block now, not one block later.
    if (!v.finished && !v.settings.loop && pos >= n) v.finished = true;
    // Pinned to the clip's end, so a time query on a finished main voice gives the full length.
    v.position = v.finished ? static_cast<double>(n) : pos;
}

void AudioSystem::Mix(float* stereoOut, int frames, int sampleRate) {
    if (frames <= 0) return;
    // Render adds to the buffer, so it must start silent; a bad sample rate then also leaves
    // silence.
    if (stereoOut) std::fill(stereoOut, stereoOut + 2 * frames, 0.0f);
    if (sampleRate <= 0) return;
    // Per mixing thread (the device's callback, or the frame when no device is attached), so
    // that steady mixing reuses its storage; emptied again below, which releases the clips.
    thread_local std::vector<Voice> snapshot;
    snapshot.clear();
    {
        std::lock_guard lock(mutex_);
        snapshot.reserve(voices_.size());
        for (const Voice& v : voices_)
            if (!v.finished && !v.settings.paused && v.clip) snapshot.push_back(v);
    }
    const float listener = AudioListener::volume();
    for (Voice& v : snapshot) {
        // Muted voices are still rendered, at zero gain, so their position moves on.
        const float gain = v.settings.mute ? 0.0f : v.settings.volume * v.oneShotScale * listener;
        Render(v, stereoOut, frames, sampleRate, gain);
    }
    // Clamped after summing: two voices at 0.8 make 1.6, which becomes 1.
    if (stereoOut)
        for (int i = 0; i < 2 * frames; ++i) stereoOut[i] = std::clamp(stereoOut[i], -1.0f, 1.0f);
    std::lock_guard lock(mutex_);
    // Only position and finished go back; settings changed during rendering stay as the main loop
    // set them.
    for (const Voice& s : snapshot) {
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == s.id; });
        if (it == voices_.end()) continue;  // stopped while mixing
        it->position = s.position;
        it->finished = s.finished;
    }
    // Finished one-shots are done for good; a finished main voice stays for time queries.
    std::erase_if(voices_, [](const Voice& v) { return v.oneShot && v.finished; });
    snapshot.clear();
}

void AudioSystem::Advance(double seconds) {
    // A frame of 1/60 second is 800 mixer frames; one that rounds to 0 moves nothing.
    const int frames = static_cast<int>(std::lround(seconds * kVirtualRate));
    if (frames > 0) Mix(nullptr, frames, kVirtualRate);
}

void AudioSystem::EndFrame() {
    // The device's own Mix calls advance the voices, so doing it here as well would run them too
    // fast.
    if (!deviceAttached()) Advance(Time::unscaledDeltaTime());
}

}  // namespace engine
