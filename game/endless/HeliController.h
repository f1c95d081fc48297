#pragma once
#include <vector>

#include "game/endless/EndlessContract.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Animator;
}

// The rescue helicopter: each time its object is shown it flies ahead carrying drop `i`,
// releases it 3.5 s later and switches itself off 1 s after that.
class HeliController : public HeliContract {
public:
    static constexpr float kSpeedPerFrame = 1.5f;  // at 60 frames per second, on the game clock
    static constexpr float kDropDelay = 3.5f;
    static constexpr float kOffDelay = 1.0f;

    std::vector<engine::Ref<engine::SceneObject>> Latters;  // the drops, one per index (scene)
    engine::Ref<engine::Animator> myAnim;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void DropLatter();
    void turnOffHeli();

private:
    engine::SceneObject* Carried() const;
};
