#pragma once
#include "platform/engine/System.h"

namespace render {

class Renderer;

// Puts the renderer at its place in the frame order (after OnGUI, before deferred destroys).
// The window layer installs it into each world it runs as it attaches its renderer; without a
// renderer it does nothing.
class RenderHook : public engine::System {
public:
    void Attach(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }
    void Render() override;

private:
    Renderer* renderer_ = nullptr;
};

}  // namespace render
