#include "content/shell/MenuMusic.h"

#include <array>

#include "content/sound/Synth.h"
#include "platform/engine/audio/AudioClip.h"

namespace content {

namespace {

// A major pentatonic, two phrases, over one bass note per bar.
constexpr std::array<int, 32> kTune = {12, 14, 16, 19, 16, 14, 12, -1, 9,  12, 14, 12, 9,  7,  9,  -1,
                                       12, 14, 16, 19, 21, 19, 16, 14, 16, 14, 12, 9,  12, -1, 12, -1};
constexpr std::array<int, 8> kBass = {0, 0, -3, -5, 0, 0, -3, -5};

}  // namespace

std::shared_ptr<engine::AudioClip> MenuMusicLoop() {
    static std::shared_ptr<engine::AudioClip> clip =
        sound::Loop("MenuMusic", {.melody = kTune, .bass = kBass, .beatSeconds = 0.25f});
    return clip;
}

}  // namespace content
