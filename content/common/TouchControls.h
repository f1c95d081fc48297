#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Graphic;
class SceneObject;
}  // namespace engine

namespace content {

// The on-screen controls of a touch screen, faded out of the way once the keyboard is used
// (they cover the road) and faded back in on the next mouse press or touch. Faded controls
// still take a tap, so a player who reaches for them does not lose the press that brings them
// back. `keyHints` (optional) is shown while the controls are faded.
class TouchControls : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> controls;
    engine::Ref<engine::SceneObject> keyHints;
    float fadeSeconds = 0.3f;
    float fadedAlpha = 0.0f;

    bool faded() const { return target_ < 1.0f; }
    float visibility() const { return level_; }

    void Start() override;
    void Update() override;

private:
    struct Tinted {
        engine::Ref<engine::Graphic> graphic;
        float alpha;
    };
    void Apply();
    std::vector<Tinted> tinted_;
    float level_ = 1.0f;
    float target_ = 1.0f;
};

}  // namespace content
