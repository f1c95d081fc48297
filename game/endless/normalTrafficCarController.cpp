/*
 * Drives a car forward, answers its contacts and returns it to the pool. Falling behind the
 * runner, touching another car and the end of an explosion lead to HideTHis, which also corrects
 * the manager's count. canExplode links two contacts: a runner without doubleSpeed shoves the car
 * aside and sets it, and the next touch of a traffic car or destroyer then explodes the car
 * instead of just hiding it. OnEnable clears this state for each new trip.
 */
#include "game/endless/normalTrafficCarController.h"

#include "game/endless/EndlessNames.h"
#include "game/endless/FrameStep.h"
#include "game/endless/myTrafficManager.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Random.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"

void normalTrafficCarController::OnEnable() {
    if (carMt && !carTs.empty())
        carMt->texture = carTs[engine::Random::Range(0, static_cast<int>(carTs.size()))];
    if (Explosion) Explosion->SetActive(false);
    SetBodyVelocityZero();
    canExplode = false;
}

void normalTrafficCarController::OnDisable() {
    // A parked car must not be hidden again by the explosion that parked it early; once
    // reused, it belongs to the road again.
    CancelInvoke("HideTHis");
}

void normalTrafficCarController::Start() {
    // Set by the scene; a missing one is named once here.
    Required(Explosion, "Explosion");
    Required(carMt, "carMt");
    TM = engine::FindObjectOfType<myTrafficManager>();
    myPlayer = engine::FindObjectOfType<RunnerContract>();
    GM = engine::FindObjectOfType<RunControllerContract>();
}

void normalTrafficCarController::Update() {
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->forward() * FrameStep::Of(trafficSpeed));
    if (!myPlayer) return;
    dist = myPlayer->transform()->position().z - t->position().z;
    if (dist > kBehindLimit) HideTHis();
}

void normalTrafficCarController::HideTHis() {
    // Several contacts of one step may ask for it; a parked car is counted once.
    if (!gameObject()->activeInHierarchy()) return;
    if (TM) {
        // The replacement is requested while this car is still active, so GetCar cannot hand back
        // this one and the SetActive below cannot park it. With a density of 1, a count of 2 drops
        // to 1 and nothing is added, while a count of 1 drops to 0 and a car is.
        TM->trafficConter -= 1;
        if (TM->trafficConter < TM->TrafficDensity) TM->GenerateNormalCar();
    }
    gameObject()->SetActive(false);
}

void normalTrafficCarController::OnCollisionEnter(engine::Collision& collision) {
    if (!collision.gameObject()->CompareTag(EndlessNames::kRunnerTag) || !myPlayer) return;
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->AddForce(transform()->forward() * kPushForce, engine::ForceMode::Force);
    myPlayer->mySpeed = 0.01f;
    myPlayer->resumeSpeed();
}

void normalTrafficCarController::OnTriggerEnter(engine::Collider& other) {
    if (!myPlayer) return;
    if (other.CompareTag(EndlessNames::kRunnerTag)) {
        if (myPlayer->doubleSpeed) {
            // Explode is called before GM is tested, so the car blows up even without a run
            // controller, and a contact during a running explosion pays no boost.
            if (Explode() && GM) GM->AddBoost(kExplosionBoost);
        } else {
            myPlayer->GoBack();
            engine::Vector3 p = transform()->position();
            // The shove is away from the runner: a car at x = 0 with the runner at 2.5 moves to
            // -2.5, and equal x values move it by +2.5.
            p.x += p.x < myPlayer->transform()->position().x ? -kShove : kShove;
            transform()->SetPosition(p);
            canExplode = true;
        }
    }
    if (other.CompareTag(EndlessNames::kDestroyerTag) || other.CompareTag(EndlessNames::kTrafficCarTag)) {
        if (!canExplode && !myPlayer->DestroyNow) {
            HideTHis();
        } else if (Explode() && GM) {
            GM->AddBoost(kExplosionBoost);
        }
    }
}

void normalTrafficCarController::ExplodeNow() {
    Explode();
}

bool normalTrafficCarController::Explode() {
    // One explosion per trip on the road: a second contact while the first still burns would
    // pay the coin burst twice.
    if (Explosion && Explosion->activeSelf()) return false;
    canExplode = false;
    if (Explosion) Explosion->SetActive(true);
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->AddForce(transform()->up() * kPushForce, engine::ForceMode::Force);
    if (TM) TM->ThrowCoins();
    // The car stays active for this second so that the explosion can be seen. The next OnEnable
    // switches Explosion off, which lets the guard above pass again.
    Invoke(&normalTrafficCarController::HideTHis, kExplosionTime, "HideTHis");
    return true;
}

void normalTrafficCarController::disableCar() {
    SetBodyVelocityZero();
    canExplode = false;
    if (Explosion) Explosion->SetActive(false);
    // Parking through HideTHis rather than by a bare SetActive keeps trafficConter in step.
    HideTHis();
}

void normalTrafficCarController::SetBodyVelocityZero() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity({});
}
