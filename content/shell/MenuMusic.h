#pragma once
#include <memory>

namespace engine {
class AudioClip;
}

namespace content {

// The menu's music: an 8 s synthesised loop (a pentatonic tune over a bass line) whose ends
// meet without a click. Made once and shared.
std::shared_ptr<engine::AudioClip> MenuMusicLoop();

}  // namespace content
