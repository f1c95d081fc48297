#pragma once
#include <memory>

namespace engine {
class Sprite;
}

// Procedural sprites of the tutorial overlay, drawn once per process and shared.
namespace Tarnwick::Tutorial::TutorialArt {

// A dark rounded card with a warm border; drawn whole over the description panel.
std::shared_ptr<engine::Sprite> PanelSprite();
// A solid triangle pointing up (the sprite's +y), the description's arrow.
std::shared_ptr<engine::Sprite> ArrowSprite();
// A soft white ring, the ripple on the pointer.
std::shared_ptr<engine::Sprite> RingSprite();

}  // namespace Tarnwick::Tutorial::TutorialArt
