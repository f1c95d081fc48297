#pragma once
// The interface's drawn icons and soft shapes, made once per run from code as sprites: the coin
// beside every cash figure, the pause, settings and sound symbols of the buttons, the drop
// shadow behind panels and the red vignette of a crash. White icons take the tint of the image
// that shows them.
#include <memory>

namespace engine {
class Sprite;
}

namespace content::ui::icons {

enum class Icon { Coin, Pause, Settings, SoundOn, SoundOff, Vignette };

const std::shared_ptr<engine::Sprite>& Get(Icon icon);

}  // namespace content::ui::icons
