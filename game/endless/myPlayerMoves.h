#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/endless/EndlessContract.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Button;
class CameraShake;
class CapsuleCollider;
class Collider;
class ParticlePool;
class Rigidbody;
}  // namespace engine
class PickupSpark;

// The endless runner: runs forward by itself, changes lanes, jumps and boosts, reacts to a
// crash and to every trigger zone it drives through. Lane c is centred at x = 2.5 c.
class myPlayerMoves : public RunnerContract {
public:
    static constexpr float kLaneWidth = 2.5f;
    static constexpr float kBoostStep = 2.0f;  // forward distance per physics step while boosting
    static constexpr float kLaneEase = 0.1f;   // share of the remaining sideways distance per step
    // Easing by a tenth never lands on the lane centre in floating point (the step rounds away
    // to nothing just short of it), so a move ends once it is this close and snaps there.
    static constexpr float kLaneSnap = 0.01f;
    static constexpr float kRoadPatchLength = 1381.563f;
    static constexpr float kJumpForce = 500.0f;
    static constexpr float kRampSpeed = 35.0f;
    static constexpr int kPickupBurst = 10;  // particles thrown by one pickup
    static constexpr const char* kRampFlightState = "FlashJump";

    myPlayerMoves() { canMove = true; }

    // Scene references (set by the scene builder).
    engine::Ref<engine::SceneObject> CrashImage;
    engine::Ref<engine::SceneObject> Destroyer;
    engine::Ref<engine::Button> jumpButton;
    engine::Ref<engine::Button> BoostButton;
    engine::Ref<PickupSpark> spark;
    // Feedback the run plays when there is one: a burst on a pickup, sparks and a shake on a
    // crash, a trail while boosting.
    engine::Ref<engine::ParticlePool> pickupBurst;
    engine::Ref<engine::ParticlePool> crashSparks;
    engine::Ref<engine::ParticlePool> boostTrail;
    engine::Ref<engine::CameraShake> crashShake;
    std::shared_ptr<engine::AudioClip> coinSound;
    std::shared_ptr<engine::AudioClip> fuelSound;
    std::shared_ptr<engine::AudioClip> crashSound;
    engine::Ref<HeliContract> HC;
    engine::Ref<TrafficContract> TM;
    std::vector<engine::Ref<engine::SceneObject>> myRoad;
    std::vector<engine::Ref<engine::SceneObject>> Bravo;

    // Run state.
    bool moveRight = false;
    bool moveLeft = false;
    engine::Ref<engine::Rigidbody> rb;
    int HorizontalConter = 0;
    engine::Ref<engine::Animator> myAnimation;
    engine::Ref<RunControllerContract> GM;
    engine::Ref<engine::AudioSource> AD;
    bool freeRevive = true;
    int roadPatchCount = 0;
    bool sureOneTrigger = false;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // "left" or "right"; any other text does nothing.
    void ChangeLine(const std::string& dirction);
    void jumpNow();
    void useBoost() override;
    void TurnOffBoost() override;
    void GoBack() override;
    void resumeSpeed() override;
    void vibrateNow();
    void offDestrocter();
    void increaseSpeed();
    void resumeJump();
    void resumeScreen();
    void Delay();

    // Whether the jump button (and so Space) may jump now.
    bool JumpAvailable() const;
    // The ramp's flight animation is playing and has not landed yet.
    bool InRampFlight() const;

private:
    void SpawnGifts();
    void MoveRoadPatch(engine::SceneObject* reached);
    void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip);
    void PlaySpark();
    void PlayAnimation(const char* state);
    void SetButtons(bool jump, bool boost);
    static void SetInteractable(const engine::Ref<engine::Button>& button, bool value);
    engine::CapsuleCollider* Capsule() const;
};
