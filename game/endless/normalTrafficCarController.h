#pragma once
#include <memory>
#include <vector>

#include "game/endless/EndlessContract.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Collider;
class Collision;
class MeshRenderer;
class Texture2D;
}  // namespace engine
class myTrafficManager;

// One traffic car: drives forward on its own, leaves the road 10 units behind the runner and
// reacts to the runner (crash, shove aside, explode) and to other cars. Parked cars wait,
// inactive, in the traffic manager's pool.
class normalTrafficCarController : public engine::Behaviour {
public:
    static constexpr float kBehindLimit = 10.0f;
    static constexpr float kPushForce = 500.0f;
    static constexpr float kShove = 2.5f;
    static constexpr float kExplosionBoost = 0.05f;
    static constexpr float kExplosionTime = 1.0f;

    engine::Ref<myTrafficManager> TM;      // found at start
    engine::Ref<RunnerContract> myPlayer;  // found at start
    float dist = 0.0f;
    bool canExplode = false;
    engine::Ref<RunControllerContract> GM;  // found at start
    engine::Ref<engine::SceneObject> Explosion;
    std::vector<std::shared_ptr<engine::Texture2D>> carTs;  // paint textures to choose from
    engine::Ref<engine::MeshRenderer> carMt;                // the body whose main texture is replaced
    float trafficSpeed = 0.5f;  // forward distance per frame at 60 frames per second, on the game clock

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void HideTHis();
    void ExplodeNow();
    void disableCar();

private:
    bool Explode();
    void SetBodyVelocityZero();
};
