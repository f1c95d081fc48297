/*
 * Builds the common frame of a mini-game screen as nested rectangles: a canvas, a shade, a centred
 * card, and on the card the title, message and close button. It also connects the game to the
 * frame by storing the message label in it and binding the close button to its Close.
 */
#include "content/minigames/MiniGameScreen.h"

#include "content/common/KeyShortcut.h"
#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "content/minigames/MiniGame.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

using namespace engine;
using namespace content::ui;

namespace content::minigames {

namespace {
constexpr int kAboveScenes = 100;  // the screen opens on top of whatever scene is showing
}

RectTransform* BuildScreen(const std::string& title, MiniGame& game) {
    Canvas* canvas = MakeCanvas(title + "Canvas", kAboveScenes);
    Image* shade = Paint(Fill("Shade", canvas->rectTransform(), true), palette::kShade, true);
    Image* card =
        Frame(Place("Card", shade->rectTransform(), {0.5f, 0.5f}, {0, 0}, {1300, 900}), palette::kCard);
    RectTransform* r = card->rectTransform();
    Label(Place("Title", r, {0.5f, 1.0f}, {0, -30}, {1200, 110}), title, 80, palette::kGold);
    // Starts with no text; the game fills it through Say.
    game.message = Label(Place("Message", r, {0.5f, 0.0f}, {0, 170}, {1200, 80}), "", 48);
    Button* close = MakeButton("Close", r, {1.0f, 1.0f}, {-20, -20}, {100, 100}, "X", 56, palette::kDanger);
    close->onClick.AddPersistentListener(&game, &MiniGame::Close);
    KeyShortcut::Add(*close, {KeyCode::Escape}, "Esc");
    // Returning the card rather than the canvas lets callers lay out their content within its 1300
    // by 900 area.
    return r;
}

}  // namespace content::minigames
