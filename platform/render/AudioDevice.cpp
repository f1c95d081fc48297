#include "platform/render/AudioDevice.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace render {

namespace {
// Whether a sound server or card is there to try. Without this check, probing ALSA on a
// machine with no card prints a page of library errors before SDL gives up.
bool OutputMayExist() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        std::string dir = run;
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(dir + socket, ec)) return true;
    }
    return false;
}
}  // namespace

AudioDevice::AudioDevice() {
    if (OutputMayExist() && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Open()) return;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // No usable device: the dummy driver keeps the mixer running at the real rate.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        if (Open()) return;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    initialised_ = false;
}

AudioDevice::~AudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open() {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) return false;
    sampleRate_ = have.freq;
    channels_ = have.channels;
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::SetMixer(Mixer mixer) {
    std::lock_guard lock(mixerLock_);
    mixer_ = std::move(mixer);
}

void AudioDevice::Callback(void* self, uint8_t* stream, int len) {
    auto* d = static_cast<AudioDevice*>(self);
    std::memset(stream, 0, len);
    std::lock_guard lock(d->mixerLock_);
    if (!d->mixer_ || d->channels_ <= 0) return;
    int frames = len / static_cast<int>(sizeof(float)) / d->channels_;
    d->mixer_(reinterpret_cast<float*>(stream), frames, d->channels_, d->sampleRate_);
}

}  // namespace render
