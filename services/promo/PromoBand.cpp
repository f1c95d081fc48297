/*
 * After the frame's updates, switches the backdrop to match whether a tile's panel is active in
 * the scene.
 */
#include "services/promo/PromoBand.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "services/promo/CrossPromoItemDisplayer.h"

namespace Tarnwick::Promo {

void PromoBand::Start() {
    RequiredEach(tiles, "tiles");
    if (!band || band.get() == gameObject())
        engine::Log::Error("PromoBand on " + name() + ": band must be set to another object");
}

bool PromoBand::AnyTileShows() const {
    for (const engine::Ref<CrossPromoItemDisplayer>& tile : tiles)
        if (tile && tile->mainPanel && tile->mainPanel->activeInHierarchy()) return true;
    return false;
}

void PromoBand::LateUpdate() {
    // Start only logs a bad band; this check keeps the component from switching its own object
    // off.
    if (!band || band.get() == gameObject()) return;
    const bool shows = AnyTileShows();
    if (band->activeSelf() != shows) band->SetActive(shows);
}

}  // namespace Tarnwick::Promo
