/*
 * Assembles a playable endless run from plain objects and gives tests direct pointers to its
 * parts. Load stores the start speed, registers the build list and loads "Rig", which makes the
 * engine call BuildRig. Find then looks up the main components and reads the remaining pointers
 * from their fields. Those pointers are not owned and belong to the scene that was loaded at the
 * time, so a reload calls for a new Find.
 */
#include "tests/support/EndlessRig.h"

#include "game/endless/CoinsMovement.h"
#include "game/endless/myCameraFolloiwScript.h"
#include "game/endless/myRAmpController.h"
#include "game/endless/normalTrafficCarController.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/World.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

using namespace engine;

namespace endless_test {

namespace {

// Carries the speed from Load to BuildRig, because a scene builder receives nothing but the Scene.
// It keeps its value, so a reload of the rig starts at the same speed.
float gStartSpeed = 0.5f;

// `at` is relative to `parent`, or a world position without one. With `active` false, components
// that the caller adds afterwards land on an object that is already inactive.
SceneObject* Make(const std::string& name, Vector3 at, Transform* parent = nullptr, bool active = true) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    o->SetActive(active);
    return o;
}

BoxCollider* Box(SceneObject* o, Vector3 size, bool trigger) {
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
}

SceneObject* Tagged(const std::string& name, const std::string& tag, Vector3 at, Transform* parent,
                    bool active) {
    SceneObject* o = Make(name, at, parent, active);
    o->tag = tag;
    Box(o, {1, 1, 1}, true);
    return o;
}

// Registers builders for RigCar0 to RigCar3. BuildRig fetches the templates by the same names, so
// this has to run before it fills the traffic manager, and the two loops must agree on the count.
void RegisterCars() {
    for (int k = 0; k < 4; ++k) {
        Templates::Register("RigCar" + std::to_string(k), [k](SceneObject& root) {
            root.tag = "Car";
            auto* body = root.AddComponent<Rigidbody>();
            body->mass = 10.0f;
            body->constraints = kFreezeRotation;
            // The box is 1.4 high and centred at 0.71, so its underside is 0.71 - 0.7 = 0.01 above
            // the car's origin and does not rest in the ground surface at y = 0.
            Box(&root, {1.8f, 1.4f, 4.0f}, false)->SetCenter({0, 0.71f, 0});
            SceneObject* side = Make("Side", {}, root.transform());
            side->tag = "Car";
            // The trigger is 2.8 wide against 1.8 for the body, so it reaches 0.5 past each flank,
            // and it stops 0.5 short of each end. Something passing close beside the car can touch
            // it without touching the solid box.
            Box(side, {2.8f, 1.2f, 3.0f}, true)->SetCenter({0, 0.71f, 0});
            SceneObject* explosion = Make("Explosion", {0, 1, 0}, root.transform(), false);
            auto* paint = root.AddComponent<MeshRenderer>();
            auto* car = root.AddComponent<normalTrafficCarController>();
            car->Explosion = explosion;
            car->carMt = paint;
            for (int t = 0; t < 3; ++t) car->carTs.push_back(std::make_shared<Texture2D>(2, 2));
        });
    }
}

// Builds in order of dependence: the car templates and the runner come first, because the
// spawners, coins and traffic manager set up later refer to them.
void BuildRig(Scene&) {
    RegisterCars();
    SceneObject* ground = Make("Ground", {0, -0.5f, 0});
    // One unit high and centred at y = -0.5, so the top lies at y = 0. It covers z from -2000 to
    // 2000, which limits how far a test can run.
    Box(ground, {40, 1, 4000}, false);

    SceneObject* patchA = Make("PatchA", {0, 0, 0});
    SceneObject* patchB = Make("PatchB", {0, 0, myPlayerMoves::kRoadPatchLength});

    SceneObject* runnerObj = Make("Runner", {0, 0.0f, 0});
    runnerObj->tag = "Player";
    auto* rb = runnerObj->AddComponent<Rigidbody>();
    rb->mass = 1.25f;
    rb->constraints = kFreezeRotation;
    runnerObj->AddComponent<CapsuleCollider>()->SetCenter({0, 1.01f, 0});
    auto* animator = runnerObj->AddComponent<Animator>();
    for (const char* state : {"MoveRight", "MoveLeft", "SlowingDown"}) animator->AddState(state, 0.4f);
    // Of the runner's states only this one has an end callback, so vibrateNow is tied to a jump
    // that plays to its end.
    animator->AddState("FlashJump", 1.0f).CallOnEnd(&myPlayerMoves::vibrateNow);
    runnerObj->AddComponent<AudioSource>();
    auto* runner = runnerObj->AddComponent<myPlayerMoves>();
    runner->mySpeed = gStartSpeed;
    // The list holds just the patch lying one road length ahead; the one under the start is not
    // handed to the runner.
    runner->myRoad = {patchB};
    runner->coinSound = AudioClip::Tone("coin", 1200, 0.1f);
    runner->fuelSound = AudioClip::Tone("fuel", 600, 0.2f);
    runner->crashSound = AudioClip::NoiseBurst("crash", 0.4f);
    runner->CrashImage = Make("CrashImage", {}, nullptr, false);
    runner->Destroyer = Make("Destroyer", {}, nullptr, false);
    (void)patchA;

    SceneObject* ui = Make("UI", {});
    auto* jump = Make("Jump", {}, ui->transform())->AddComponent<Button>();
    auto* boostButton = Make("BoostButton", {}, ui->transform())->AddComponent<Button>();
    runner->jumpButton = jump;
    runner->BoostButton = boostButton;
    for (int b = 0; b < 5; ++b)
        runner->Bravo.emplace_back(Make("Bravo" + std::to_string(b), {}, ui->transform(), false));

    // The helicopter starts inactive, which is why Find has to include inactive objects when it
    // looks for the HeliController. The runner gets the component and the game controller gets the
    // object, both for this same helicopter.
    SceneObject* heliObj = Make("Heli", {}, nullptr, false);
    heliObj->AddComponent<Animator>()->AddState("HeliAnimation", 1.0f);
    auto* heli = heliObj->AddComponent<HeliController>();
    for (int d = 0; d < 5; ++d)
        heli->Latters.emplace_back(
            Tagged("Drop" + std::to_string(d), "PeopleSemaphore", {0, -6, 0}, heliObj->transform(), false));
    runner->HC = heli;

    auto* gm = Make("GameController", {})->AddComponent<myGameController>();
    auto* fuel = Make("Fuel", {}, ui->transform())->AddComponent<Image>();
    // A run starts with a full fuel bar and an empty boost bar.
    fuel->SetFillAmount(1.0f);
    auto* boost = Make("Boost", {}, ui->transform())->AddComponent<Image>();
    boost->SetFillAmount(0.0f);
    gm->Fuel = fuel;
    gm->Boost = boost;
    gm->cash = Make("Cash", {}, ui->transform())->AddComponent<Text>();
    gm->FailPanl = Make("FailPanel", {}, ui->transform(), false);
    gm->PausePan = Make("PausePanel", {}, ui->transform(), false);
    gm->Heart = Make("Heart", {}, ui->transform(), false);
    gm->Text1 = Make("Text1", {}, ui->transform(), false);
    gm->Text2 = Make("Text2", {}, ui->transform(), false);
    gm->Heli = heliObj;

    auto* tm = Make("TrafficManager", {})->AddComponent<myTrafficManager>();
    runner->TM = tm;
    tm->cash = Make("TrafficCash", {}, ui->transform())->AddComponent<Text>();
    // The spawn points keep their lanes and stay kSpawnAhead in front of the runner.
    SceneObject* spawners = Make("Spawners", {0, 0, kSpawnAhead});
    auto* follow = spawners->AddComponent<myCameraFolloiwScript>();
    // The negative distance places the follower in front of the runner, in agreement with the
    // starting offset given above.
    follow->Camdistance = -kSpawnAhead;
    follow->myPlayer = runnerObj;
    // Five lanes 2.5 apart, centred on the runner's x = 0: -5, -2.5, 0, 2.5 and 5. Car bodies 1.8
    // wide leave a gap of 0.7 between neighbouring lanes, while their side triggers, 2.8 wide,
    // overlap by 0.3.
    for (int s = 0; s < 5; ++s)
        tm->spawnerPoint.emplace_back(
            Make("Spawn" + std::to_string(s), {2.5f * (s - 2), 0.0f, 0}, spawners->transform())->transform());
    for (int k = 0; k < 4; ++k) tm->normalCars.emplace_back(Templates::Get("RigCar" + std::to_string(k)));
    // These coins wait inactive below the ground, and each one knows the runner from the start.
    for (int c = 0; c < 5; ++c) {
        SceneObject* coin = Make("FlyingCoin" + std::to_string(c), {0, -50, 0}, nullptr, false);
        auto* sphere = coin->AddComponent<SphereCollider>();
        sphere->SetIsTrigger(true);
        coin->AddComponent<CoinsMovement>()->myPlayer = runnerObj;
        tm->coins.emplace_back(coin);
    }
    // Entry 0 of pickableCoins is the row itself and the coins follow, so coin c is at index c +
    // 1: Coin7 is entry 8, at local z = 21. The row stays active while its coins start inactive,
    // so they can be shown one by one.
    SceneObject* row = Make("CoinRow", {0, -50, -1000});
    tm->pickableCoins.emplace_back(row);
    for (int c = 0; c < 8; ++c)
        tm->pickableCoins.emplace_back(
            Tagged("Coin" + std::to_string(c), "Finish", {0, 0, 3.0f * c}, row->transform(), false));
    // For the fuel can, the ramp truck and the battery, the tag and the trigger sit on an active
    // child of an inactive parent. Activating the parent is enough to bring its zone into play.
    SceneObject* fuelCan = Make("FuelCan", {0, -50, 0}, nullptr, false);
    Tagged("FuelZone", "MovePosition", {}, fuelCan->transform(), true);
    tm->FuelCan = fuelCan;
    SceneObject* ramp = Make("RampTruck", {0, -50, 0}, nullptr, false);
    ramp->AddComponent<myRAmpController>();
    Tagged("RampZone", "LeftDoor", {}, ramp->transform(), true);
    tm->rampTruck = ramp;
    SceneObject* battery = Make("Battery", {0, -50, 0}, nullptr, false);
    Tagged("BatteryZone", "Bcycle", {}, battery->transform(), true);
    tm->Battery = battery;
}

void Empty(Scene&) {}

}  // namespace

EndlessRig EndlessRig::Load(engine::testing::Harness& h, float startSpeed) {
    // Must be set before the scene is loaded, because BuildRig reads it during the load.
    gStartSpeed = startSpeed;
    h.SetBuildList({{"Start", Empty}, {"Menu", Empty}, {"Rig", BuildRig}});
    h.LoadScene("Rig");
    return Find();
}

// A main component that is not found leaves its pointer null, and the fields read through it stay
// null or empty. The result starts with seenPlays at 0, so its first TakeAnimations also reports a
// state started before this call.
EndlessRig EndlessRig::Find() {
    EndlessRig r;
    r.runner = FindObjectOfType<myPlayerMoves>();
    r.gm = FindObjectOfType<myGameController>();
    r.tm = FindObjectOfType<myTrafficManager>();
    r.heli = FindObjectOfType<HeliController>(true);
    if (r.gm) {
        r.fuel = r.gm->Fuel.get();
        r.boost = r.gm->Boost.get();
    }
    if (r.runner) {
        r.jumpButton = r.runner->jumpButton.get();
        r.boostButton = r.runner->BoostButton.get();
        r.animator = r.runner->GetComponent<Animator>();
        for (auto& b : r.runner->Bravo) r.bravo.push_back(b.get());
    }
    if (r.heli)
        for (auto& d : r.heli->Latters) r.drops.push_back(d.get());
    return r;
}

// With a parent the offset of -500 is local, so the zone hangs that far below it and moves with
// it.
Collider* EndlessRig::Zone(const std::string& tag, SceneObject* parent) {
    SceneObject* o = Make(tag + "Zone", {0, -500, 0}, parent ? parent->transform() : nullptr);
    o->tag = tag;
    return Box(o, {1, 1, 1}, true);
}

// Returns the first match in the world's object order. Empty slots, objects waiting to be
// destroyed and objects in template scenes are passed over; an object that has no scene still
// counts.
SceneObject* EndlessRig::Named(const std::string& name) {
    for (auto& o : World::Get().objects())
        if (o && o->name == name && !o->isDestroyPending() && !(o->scene() && o->scene()->templates))
            return o.get();
    return nullptr;
}

void EndlessRig::Steps(engine::testing::Harness& h, int steps) {
    // The step length is read anew for each frame, so a change made during the run is followed.
    for (int s = 0; s < steps; ++s) h.Frame(Time::fixedDeltaTime());
}

// Compares play counts rather than state names, so a restart of the same state is noticed too. If
// seenPlays is 3 and the animator has reached 5, the result is the current state alone, and a
// second call straight after returns nothing.
std::vector<std::string> EndlessRig::TakeAnimations() {
    std::vector<std::string> out;
    if (!animator || animator->playCount() == seenPlays) return out;
    seenPlays = animator->playCount();
    out.push_back(animator->currentStateName());
    return out;
}

}  // namespace endless_test
