/*
 * Builds the slot machine's screen in one pass. The game component comes first, because the screen
 * frame and the lever's listener both take it. The reels and the lever are then made on the card
 * that BuildScreen returns and handed to the game, which holds them in its own fields.
 */
#include "content/SlotMachineScene.h"

#include <string>

#include "content/common/KeyShortcut.h"
#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "content/minigames/MiniGameScreen.h"
#include "content/minigames/SlotMachineGame.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

using namespace engine;
using namespace content::ui;

namespace content {

void BuildSlotMachine(Scene&) {
    auto* game = SceneObject::Create("SlotMachine")->AddComponent<SlotMachineGame>();
    RectTransform* card = minigames::BuildScreen("SLOT MACHINE", *game);

    game->symbols = {"7", "BAR", "STAR", "BELL", "COIN"};
    for (int i = 0; i < 3; ++i) {
        // The factor i - 1 centres the row: the windows sit at x = -320, 0 and 320, and at 280
        // wide they leave gaps of 40.
        Image* window = Paint(
            Place("Reel" + std::to_string(i + 1), card, {0.5f, 0.5f}, {(i - 1) * 320.0f, 80}, {280, 300}),
            Color{0.95f, 0.95f, 0.9f, 1.0f}, false);
        // Reel i starts on symbols[i], so the list must be filled before this loop and hold at
        // least three entries.
        game->reels.push_back(
            Label(Fill("Symbol", window->rectTransform()), game->symbols[i], 80, palette::kBackdrop));
    }
    Button* lever = MakeButton("Spin", card, {0.5f, 0.0f}, {0, 40}, {360, 110}, "SPIN", 56, palette::kAccept);
    lever->onClick.AddPersistentListener(game, &SlotMachineGame::Spin);
    KeyShortcut::Add(*lever, {KeyCode::Return, KeyCode::Space}, "Enter");
    game->spinButton = lever;
}

}  // namespace content
