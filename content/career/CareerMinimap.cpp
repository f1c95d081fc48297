/*
 * Keeps the minimap inside its HUD frame and copies the guidance path onto it each frame.
 */
#include "content/career/CareerMinimap.h"

#include "game/career/Vexa_PathFinding.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/minimap.h"

namespace content::career {

void CareerMinimap::LateUpdate() {
    auto* map = gameObject()->GetComponent<minimap::Minimap>();
    if (!map) return;
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    if (frame && w > 0 && h > 0) {
        const engine::Rect r = frame->screenRect();  // pixels, origin bottom left
        // Turns pixels into screen fractions and flips y to count from the top: on a 1080 high
        // screen, a frame whose top is at 1040 gives 40 / 1080.
        map->screenRect = {r.x / w, (h - r.yMax()) / h, r.width / w, r.height / h};
    }
    // Cleared first, so no old route stays when guidance is off.
    map->route.clear();
    const Vexa_PathFinding* guide = Vexa_PathFinding::instance.get();
    if (!guide || !guide->active || !guide->currentDestination || !guide->isActiveAndEnabled()) return;
    map->route = guide->navMeshPath.corners;
    // The line starts at the player's current position, even between path updates.
    if (!map->route.empty() && guide->player) map->route.front() = guide->player->position();
}

}  // namespace content::career
