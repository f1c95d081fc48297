#pragma once
#include <string>

namespace engine {
class RectTransform;
}
class MiniGame;

namespace content::minigames {

// The frame every mini-game screen shares: a canvas above the scene it opens on, a shade that
// blocks that scene's controls, a card with the title, the result line and the close button.
// Returns the card to put the game in; `game` gets its message label and close binding.
engine::RectTransform* BuildScreen(const std::string& title, MiniGame& game);

}  // namespace content::minigames
