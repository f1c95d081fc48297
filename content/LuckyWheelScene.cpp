/*
 * Builds the lucky wheel screen: a ring of prize boxes around a SPIN button, handed to the
 * LuckyWheelGame that runs the spin.
 */
#include "content/LuckyWheelScene.h"

#include <cmath>
#include <string>

#include "content/common/KeyShortcut.h"
#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "content/minigames/LuckyWheelGame.h"
#include "content/minigames/MiniGameScreen.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

using namespace engine;
using namespace content::ui;

namespace content {

void BuildLuckyWheel(Scene&) {
    auto* game = SceneObject::Create("LuckyWheel")->AddComponent<LuckyWheelGame>();
    RectTransform* card = minigames::BuildScreen("LUCKY WHEEL", *game);

    const int prizes[] = {10, 50, 20, 100, 10, 200, 20, 500};
    // Must equal the number of entries in prizes, since the loop reads one for each segment.
    constexpr int kSegments = 8;
    constexpr float kRadius = 195;
    RectTransform* wheel =
        Place("Wheel", card, {0.5f, 0.5f}, {0, 55}, {2 * kRadius + 140, 2 * kRadius + 100});
    for (int i = 0; i < kSegments; ++i) {
        // Segment 0 sits at 90 degrees, the top, and each step takes off 45, so segment 2 is at
        // the far right.
        const float a = 1.5707963f - i * 6.2831853f / kSegments;  // clockwise from the top
        Image* seg = Paint(Place("Segment" + std::to_string(i), wheel, {0.5f, 0.5f},
                                 {kRadius * std::cos(a), kRadius * std::sin(a)}, {130, 90}),
                           Color{0.25f, 0.27f, 0.36f, 1.0f}, false);
        Label(Fill("Prize", seg->rectTransform()), std::to_string(prizes[i]), 44);
        // Both lists grow together, so one index names a box and its prize. The amount alone
        // can't, as 10 and 20 appear twice.
        game->segments.push_back(seg);
        game->prizes.push_back(prizes[i]);
    }
    Button* spin = MakeButton("Spin", wheel, {0.5f, 0.5f}, {0, 0}, {200, 200}, "SPIN", 56, palette::kAccept);
    spin->onClick.AddPersistentListener(game, &LuckyWheelGame::Spin);
    KeyShortcut::Add(*spin, {KeyCode::Return, KeyCode::Space});
    game->spinButton = spin;
}

}  // namespace content
