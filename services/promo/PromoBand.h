#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

class CrossPromoItemDisplayer;

namespace engine {
class SceneObject;
}

namespace Tarnwick::Promo {

// The backdrop a screen puts behind its promotion tiles: shown only while at least one tile
// shows an app, so that a screen without promotions has no empty shelf.
class PromoBand : public engine::Behaviour {
public:
    std::vector<engine::Ref<CrossPromoItemDisplayer>> tiles;  // scene
    engine::Ref<engine::SceneObject> band;                    // scene; not this object

    void Start() override;
    void LateUpdate() override;

private:
    bool AnyTileShows() const;
};

}  // namespace Tarnwick::Promo
