#include "game/endless/myPlayerMoves.h"

#include "game/endless/EndlessNames.h"
#include "game/endless/PickupSpark.h"
#include "platform/engine/CameraShake.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/ParticlePool.h"
#include "platform/engine/Transform.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Handheld.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Button.h"

using engine::Vector3;

namespace {

// Target x of a move to the right for the lane index; the leftmost lane is never a target.
bool RightTarget(int lane, float& x) {
    // A move right ends at least one lane above -2, hence -1 to 2. For an index outside the range
    // x stays untouched and FixedUpdate skips the sideways step with the flag still set.
    if (lane < -1 || lane > 2) return false;
    x = myPlayerMoves::kLaneWidth * static_cast<float>(lane);
    return true;
}

// Target x of a move to the left; the rightmost lane is never a target.
bool LeftTarget(int lane, float& x) {
    if (lane < -2 || lane > 1) return false;
    x = myPlayerMoves::kLaneWidth * static_cast<float>(lane);
    return true;
}

}  // namespace

void myPlayerMoves::Start() {
    // Later uses of these four check for null first, so a runner without one of them still moves.
    rb = GetComponent<engine::Rigidbody>();
    myAnimation = GetComponent<engine::Animator>();
    AD = GetComponent<engine::AudioSource>();
    GM = engine::FindObjectOfType<RunControllerContract>();
    roadPatchCount = 0;
    // Set by the scene. A missing one is named here once; the run goes on without it.
    Required(CrashImage, "CrashImage");
    Required(Destroyer, "Destroyer");
    Required(jumpButton, "jumpButton");
    Required(BoostButton, "BoostButton");
    Required(spark, "spark");
    Required(HC, "HC");
    Required(TM, "TM");
    RequiredEach(myRoad, "myRoad");
    RequiredEach(Bravo, "Bravo");
}

void myPlayerMoves::Update() {
    using engine::Input;
    using engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::A) || Input::GetKeyDown(KeyCode::LeftArrow)) ChangeLine("left");
    if (Input::GetKeyDown(KeyCode::D) || Input::GetKeyDown(KeyCode::RightArrow)) ChangeLine("right");
    // Space is the jump button's key and keeps its lock (5 s after a jump, during a ramp
    // flight and a boost): unchecked presses stacked their lifts and threw the rickshaw off
    // the screen.
    if (Input::GetKeyDown(KeyCode::Space) && JumpAvailable()) jumpNow();
}

bool myPlayerMoves::JumpAvailable() const {
    return !jumpButton || jumpButton->interactable;
}

void myPlayerMoves::FixedUpdate() {
    if (!canMove) {
        // A stopped run stands still: a launch off the ramp just before the tank ran dry
        // would otherwise slide the rickshaw on along the road.
        if (rb && !rb->isKinematic) {
            const Vector3 v = rb->velocity();
            if (v.x != 0.0f || v.z != 0.0f) rb->SetVelocity({0.0f, v.y, 0.0f});
        }
        return;
    }
    engine::Transform* t = transform();
    const float step = doubleSpeed ? kBoostStep : mySpeed;
    t->SetPosition(t->position() + t->forward() * step);

    float target = 0.0f;
    if (moveRight && RightTarget(HorizontalConter, target)) {
        Vector3 p = t->position();
        if (p.x < target - kLaneSnap) {
            p.x += (target - p.x) * kLaneEase;
        } else {
            moveRight = false;
            p.x = target;
        }
        t->SetPosition(p);
    }
    if (moveLeft && LeftTarget(HorizontalConter, target)) {
        Vector3 p = t->position();
        if (p.x > target + kLaneSnap) {
            p.x += (target - p.x) * kLaneEase;
        } else {
            moveLeft = false;
            p.x = target;
        }
        t->SetPosition(p);
    }
}

// Changes the index by one lane and leaves the travel to FixedUpdate. The two flags are never both
// set, so that step eases toward a single target. Strings other than "right" and "left" do
// nothing.
void myPlayerMoves::ChangeLine(const std::string& dirction) {
    if (dirction == "right") {
        // From index 1 the runner may still go to 2, the last lane on the right; from 2 the call
        // is refused.
        if (HorizontalConter > 1) return;
        HorizontalConter += 1;
        moveRight = true;
        moveLeft = false;
        PlayAnimation("MoveRight");
    } else if (dirction == "left") {
        if (HorizontalConter < -1) return;
        HorizontalConter -= 1;
        moveRight = false;
        moveLeft = true;
        PlayAnimation("MoveLeft");
    }
}

void myPlayerMoves::jumpNow() {
    // Both buttons are disabled here, and resumeJump enables them 5 s later.
    SetButtons(false, false);
    if (rb) rb->AddForce(transform()->up() * kJumpForce, engine::ForceMode::Force);
    Invoke(&myPlayerMoves::resumeJump, 5.0f, "resumeJump");
}

// As a trigger the capsule passes through obstacles, but it no longer rests on the road either, so
// gravity must be off at the same time or the runner would fall through.
void myPlayerMoves::useBoost() {
    SetInteractable(jumpButton, false);
    if (rb) rb->useGravity = false;
    if (auto* capsule = Capsule()) capsule->SetIsTrigger(true);
    doubleSpeed = true;
    if (boostTrail) boostTrail->emitting = true;
}

// The run controller calls this once its boost bar is empty. Whatever useBoost switches has to be
// switched back here, or the runner would stay weightless and without solid contact.
void myPlayerMoves::TurnOffBoost() {
    if (boostTrail) boostTrail->emitting = false;
    if (rb) rb->useGravity = true;
    if (auto* capsule = Capsule()) capsule->SetIsTrigger(false);
    doubleSpeed = false;
    SetInteractable(jumpButton, true);
}

// Turns an unfinished lane change around: halfway from lane 0 to 1, the index returns to 0 and
// moveLeft eases the runner back. With neither flag set nothing happens.
void myPlayerMoves::GoBack() {
    if (moveLeft) {
        moveRight = true;
        moveLeft = false;
        HorizontalConter += 1;
        PlayAnimation("MoveRight");
    } else if (moveRight) {
        moveRight = false;
        moveLeft = true;
        HorizontalConter -= 1;
        PlayAnimation("MoveLeft");
    }
}

// Starts the crash effects at once, hides the image after 0.5 s and raises mySpeed by 0.5 after 1
// s. It does not lower mySpeed itself, so without a slowdown by the caller the runner ends up
// faster.
void myPlayerMoves::resumeSpeed() {
    if (CrashImage) CrashImage->SetActive(true);
    PlayOnce(crashSound);
    if (crashSparks) crashSparks->Burst(crashSparks->pooled());
    if (crashShake) crashShake->Shake();
    Invoke(&myPlayerMoves::increaseSpeed, 1.0f, "increaseSpeed");
    PlayAnimation("SlowingDown");
    // The push is one lane away from the centre side the runner is on; it is not clamped to
    // the road's lanes, as the movement step simply stands still for an index off the road.
    if (transform()->position().x > 0.0f) {
        moveRight = false;
        moveLeft = true;
        // Index 2 becomes 1. If the runner is still at x above 0 with the index already at -2, it
        // becomes -3, which LeftTarget rejects.
        HorizontalConter -= 1;
    } else {
        moveRight = true;
        moveLeft = false;
        HorizontalConter += 1;
    }
    Invoke(&myPlayerMoves::resumeScreen, 0.5f, "resumeScreen");
}

// Opens the destroyer zone for 1.5 s; the vibration comes from offDestrocter, when the zone
// closes.
void myPlayerMoves::vibrateNow() {
    DestroyNow = true;
    if (Destroyer) Destroyer->SetActive(true);
    Invoke(&myPlayerMoves::offDestrocter, 1.5f, "offDestrocter");
}

void myPlayerMoves::offDestrocter() {
    engine::Handheld::Vibrate();
    if (Destroyer) Destroyer->SetActive(false);
    DestroyNow = false;
    // The ramp zone disables both buttons without scheduling their return; this enables them
    // again, as resumeJump does.
    SetButtons(true, true);
}

void myPlayerMoves::increaseSpeed() {
    mySpeed += 0.5f;
}

void myPlayerMoves::resumeJump() {
    SetButtons(true, true);
}

void myPlayerMoves::resumeScreen() {
    if (CrashImage) CrashImage->SetActive(false);
}

void myPlayerMoves::Delay() {
    sureOneTrigger = false;
}

void myPlayerMoves::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject* zone = other.gameObject();
    engine::Transform* parentT = zone->transform()->parent();
    engine::SceneObject* parent = parentT ? parentT->gameObject() : nullptr;
    const std::string& tag = zone->tag;

    if (tag == EndlessNames::kSpawnRoadTag) {
        if (!sureOneTrigger) MoveRoadPatch(parent);
    }
    if (tag == EndlessNames::kFuelTag) {
        PlayOnce(fuelSound);
        if (parent) parent->SetActive(false);
        if (GM) GM->reFillTank();
        PlaySpark();
    }
    if (tag == EndlessNames::kCoinSoundTag) {
        PlayOnce(coinSound);
        PlaySpark();
    }
    if (tag == EndlessNames::kCoinTag) {
        zone->SetActive(false);
        PlayOnce(coinSound);
        PlaySpark();
        if (GM) GM->pickCoin();
    }
    if (tag == EndlessNames::kRampTag) {
        SetButtons(false, false);
        if (rb) rb->SetVelocity(transform()->forward() * kRampSpeed);
        if (myAnimation) myAnimation->Play(kRampFlightState);
    }
    if (tag == EndlessNames::kBoostTag) {
        PlayOnce(fuelSound);
        if (parent) parent->SetActive(false);
        if (GM) GM->AddBoost(0.2f);
        PlaySpark();
    }
    if (tag == EndlessNames::kPeopleTag) GoBack();
    if (tag == EndlessNames::kHeliDropTag && GM && HC) {
        GM->canFly = true;
        engine::Destroy(zone);
        const int drop = HC->i;
        if (drop >= 0 && drop < static_cast<int>(Bravo.size()) && Bravo[drop]) Bravo[drop]->SetActive(true);
        HC->i += 1;
    }
    if (tag == EndlessNames::kSpawnGiftsTag) SpawnGifts();
}

void myPlayerMoves::MoveRoadPatch(engine::SceneObject* reached) {
    if (!reached) return;
    // Ignores road zones for 3 s, until Delay. A second contact with the same zone would find its
    // patch in the slot and move it out from under the runner. The next road zone must therefore
    // lie more than 3 s ahead.
    sureOneTrigger = true;
    // The slot holds the patch reached before, which is now moved in front of the current one, so
    // two patches can alternate without end. myRoad must not be empty, since at() throws then.
    engine::Ref<engine::SceneObject>& slot = myRoad.at(roadPatchCount);
    if (slot)
        slot->transform()->SetPosition({0.0f, 0.0f, reached->transform()->position().z + kRoadPatchLength});
    slot = reached;
    Invoke(&myPlayerMoves::Delay, 3.0f, "Delay");
}

void myPlayerMoves::SpawnGifts() {
    // Forward motion follows the object's own direction, so a turn picked up on the way would
    // otherwise carry the runner off the road's axis.
    transform()->SetRotation(engine::Quaternion::identity());
    // The limit is tested before adding: 0.95 still rises to 1.05, and then the gain stops.
    if (mySpeed < 1.0f) mySpeed += 0.1f;
    if (TM) {
        // A density of 1 grows to 3 and then to 5, where it stays; fuel is requested at each
        // checkpoint regardless.
        if (TM->TrafficDensity <= 4) {
            TM->TrafficDensity += 2;
            TM->StartCoroutine(TM->checkDensity(), "checkDensity");
        }
        TM->spawnFuel();
    }
    if (!HC || !GM) return;
    // Indices 0 to 4 are flights. After the fifth drop i is 5 and the gift follows; clearing
    // freeRevive keeps later checkpoints, with i still 5, from giving it again.
    if (HC->i <= 4) {
        if (GM->canFly) GM->flyHeli();
    } else if (HC->i == 5 && freeRevive) {
        freeRevive = false;
        GM->BravoGift();
    }
}

void myPlayerMoves::PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
    if (AD && clip) AD->PlayOneShot(clip);
}

void myPlayerMoves::PlaySpark() {
    if (spark) spark->Play();
    if (pickupBurst) pickupBurst->Burst(kPickupBurst);
}

void myPlayerMoves::PlayAnimation(const char* state) {
    if (!myAnimation) return;
    // The ramp flight lifts the body and ends by switching the destroyer on and the buttons
    // back; a lane change or a crash that cut it short left the body hanging in the air and
    // the jump and boost locked until the next ramp. The move still happens, without its tilt.
    if (InRampFlight()) return;
    myAnimation->Play(state);
}

bool myPlayerMoves::InRampFlight() const {
    return myAnimation && myAnimation->IsInState(kRampFlightState) && myAnimation->normalizedTime() < 1.0f;
}

void myPlayerMoves::SetButtons(bool jump, bool boost) {
    SetInteractable(jumpButton, jump);
    SetInteractable(BoostButton, boost);
}

// A missing button is skipped, so jumping and boosting still work without it.
void myPlayerMoves::SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (button) button->interactable = value;
}

// Looked up on each call and possibly null, so callers check the result.
engine::CapsuleCollider* myPlayerMoves::Capsule() const {
    return GetComponent<engine::CapsuleCollider>();
}
