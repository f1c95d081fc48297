#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class MeshRenderer;
class Texture2D;
}  // namespace engine

// Gives a vehicle body a random texture when it is created; all body parts share the drawn
// texture.
class CarColor : public engine::Behaviour {
public:
    // Set in the scene.
    std::vector<engine::Ref<engine::MeshRenderer>> carBody;
    std::vector<std::shared_ptr<engine::Texture2D>> carTexture;

    void Awake() override;
    void Start() override;
};
