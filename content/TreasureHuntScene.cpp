/*
 * Builds the treasure hunt's screen: one game component and a grid of nine numbered chests. Each
 * chest reports to the same Open method with its own index, by click or by digit key.
 */
#include "content/TreasureHuntScene.h"

#include <string>

#include "content/common/KeyShortcut.h"
#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "content/minigames/MiniGameScreen.h"
#include "content/minigames/TreasureHuntGame.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"

using namespace engine;
using namespace content::ui;

namespace content {

void BuildTreasureHunt(Scene&) {
    auto* game = SceneObject::Create("TreasureHunt")->AddComponent<TreasureHuntGame>();
    RectTransform* card = minigames::BuildScreen("TREASURE HUNT", *game);

    game->prizePool = {0, 0, 20, 20, 50, 100};
    for (int i = 0; i < 9; ++i) {
        // i % 3 picks the column and i / 3 the row, from the top left: chest 0 is at (-260, 210),
        // chest 4 at (0, 45) and chest 8 at (260, -120).
        const float x = (i % 3 - 1) * 260.0f, y = 210.0f - (i / 3) * 165.0f;
        Button* chest = MakeButton("Chest" + std::to_string(i + 1), card, {0.5f, 0.5f}, {x, y}, {230, 140},
                                   "?", 64, Color{0.55f, 0.33f, 0.12f, 1.0f});
        // The bound i equals the chest's position in game->chests, since the chests are appended
        // in loop order.
        chest->onClick.AddPersistentListener(game, &TreasureHuntGame::Open, i);
        // Relies on the digit key codes being consecutive from Alpha1.
        KeyShortcut::Add(*chest, {static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i)},
                         std::to_string(i + 1));
        game->chests.push_back(chest);
    }
}

}  // namespace content
