#pragma once
#include <memory>

namespace engine {
class AudioClip;
}

namespace content::endless {

// The endless run's music: a quicker minor loop with a hollow lead and a kick and hi-hat under
// it, so the road does not sound like the menu. About 6 s; made once and shared.
std::shared_ptr<engine::AudioClip> EndlessMusicLoop();

}  // namespace content::endless
