#pragma once

namespace engine {

class Scene;
class SceneObject;
class Component;

// An engine facility or a layer's per-run state (physics, input, UI, audio, rendering, the
// stand-ins' state). Systems are installed when the World is set up (World::InstallSystem) and
// called at their places in the frame order, in install order.
class System {
public:
    virtual ~System() = default;
    virtual void FixedStep(float dt) {}        // after every FixedUpdate of one step
    virtual void InputFrame() {}               // input for this frame becomes visible
    virtual void PointerEvents() {}            // before Update
    virtual void Render() {}                   // after OnGUI
    virtual void EndFrame() {}                 // after deferred destroys
    virtual void SceneLoaded(Scene& scene) {}  // a scene finished building
    virtual void ComponentDestroyed(Component& c) {}
};

}  // namespace engine
