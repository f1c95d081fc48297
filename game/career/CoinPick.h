#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class AudioSource;
class ParticlePool;
}  // namespace engine

// A career coin on the road: the player's vehicle driving through it earns 10 cash.
class CoinPick : public engine::Behaviour {
public:
    static constexpr int kCoinValue = 10;
    static constexpr int kBurstParticles = 12;

    // Set in the scene.
    engine::Ref<engine::AudioSource> coinsound;
    engine::Ref<engine::SceneObject> coinsimg;  // the coin notice
    engine::Ref<engine::ParticlePool> burst;    // optional: thrown where the coin was

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
