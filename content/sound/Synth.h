#pragma once
// Sounds made at start-up from a few lines of arithmetic (no recorded files): the music loops of
// the menu and the endless run, the interface click and the purchase chime.
#include <memory>
#include <span>

namespace engine {
class AudioClip;
}

namespace content::sound {

// A looping tune: one melody note per beat (semitones above A3, -1 a rest) over one bass note
// per bar of four beats, optionally with a kick on every beat and a hi-hat between. The loop is
// a whole number of beats and every note dies out inside its own beat, so its ends meet without
// a click.
struct Tune {
    std::span<const int> melody;
    std::span<const int> bass;  // melody.size() / 4 notes, semitones above A3
    float beatSeconds = 0.25f;
    float leadAmplitude = 0.28f;
    float leadDecay = 6.0f;   // per second
    bool squareLead = false;  // a hollow square lead instead of the soft triangle
    bool drums = false;
};
std::shared_ptr<engine::AudioClip> Loop(const char* name, const Tune& tune);

// A short dry tick (buttons).
std::shared_ptr<engine::AudioClip> Click();
// A rising two-note bell (a purchase).
std::shared_ptr<engine::AudioClip> Chime();

}  // namespace content::sound
