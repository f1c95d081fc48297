/*
 * Holds the notes of the run's music and has the synthesiser turn them into one looping clip,
 * which is built on the first request and handed to every later caller.
 */
#include "content/endless/EndlessMusic.h"

#include <array>

#include "content/sound/Synth.h"
#include "platform/engine/audio/AudioClip.h"

namespace content::endless {

namespace {

// A minor pentatonic riff on A, four bars twice, the second time climbing.
constexpr std::array<int, 32> kRiff = {12, -1, 15, 12, 17, 15, 12, 10, 12, -1, 15, 17, 19, 17, 15, -1,
                                       12, -1, 15, 12, 17, 19, 22, 19, 24, 22, 19, 17, 15, 12, 10, -1};
// One bass entry goes with four melody entries: 8 against 32, so the two arrays should change
// length together.
constexpr std::array<int, 8> kBass = {0, 0, 5, 3, 0, 0, 7, 5};

}  // namespace

std::shared_ptr<engine::AudioClip> EndlessMusicLoop() {
    // A function-local static is initialised once, even with concurrent first calls. At 0.1875 s
    // for each of 32 melody entries the loop lasts 6 s.
    static std::shared_ptr<engine::AudioClip> clip = sound::Loop("EndlessMusic", {.melody = kRiff,
                                                                                  .bass = kBass,
                                                                                  .beatSeconds = 0.1875f,
                                                                                  .leadAmplitude = 0.16f,
                                                                                  .leadDecay = 9.0f,
                                                                                  .squareLead = true,
                                                                                  .drums = true});
    return clip;
}

}  // namespace content::endless
