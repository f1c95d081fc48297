/*
 * Drives real vehicles through simulated frames and checks how they move, burn fuel, steer,
 * register as the player's, and are followed by the camera. Most cases spawn a vehicle on a flat
 * box of ground, write its input directly, advance the harness clock, then read back position,
 * speed and state. Input stays in force until something overwrites it, so one step of a test often
 * carries into the next. The key, pedal and lane-change cases add a component that feeds the input
 * instead, and the route case leaves the driving to an autopilot. The active player vehicle is
 * shared state outside any one vehicle, and several tests check who holds it.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle.h"
#include "tests/support/Harness.h"

using namespace engine;
using vehicle::VehicleController;

namespace {

class VehicleTest : public ::testing::Test {
protected:
    // Built before SetUp() runs, so the ground and everything after it are created in this
    // harness's world. GoogleTest makes a new fixture object per test, which gives each one its
    // own harness.
    engine::testing::Harness h;

    void SetUp() override {
        auto* ground = SceneObject::Create("Ground");
        // A box 1 high centred at y = -0.5 has its top face at y = 0, which is why a settled
        // vehicle is expected near y = 0.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({600, 1, 600});
    }
    // The registered player vehicle, at rest on the ground.
    VehicleController* SpawnSettled(int index = 0, Vector3 at = {}) {
        // The first flag registers the vehicle as the player's; the other two give control and a
        // running engine. The second of simulated time that follows lets it drop onto its wheels,
        // so later measurements start from rest.
        VehicleController* v = vehicle::Spawn(index, at, Quaternion::identity(), true, true, true);
        h.Advance(1.0);
        return v;
    }
    // The input is written once and not cleared afterwards: a later Advance() without a new
    // Drive() goes on with the same pedals and steering.
    void Drive(VehicleController* v, float throttle, float brake, float steer, double seconds) {
        v->input = {throttle, brake, steer, false};
        h.Advance(seconds);
    }
};

TEST_F(VehicleTest, SpawnedVehicleSettlesOnItsWheels) {
    VehicleController* v = SpawnSettled();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), v);
    EXPECT_TRUE(v->IsGrounded());
    EXPECT_NEAR(v->transform()->position().y, 0.0f, 0.1f);
    EXPECT_LT(v->speed(), 0.5f);
    EXPECT_GT(v->transform()->up().y, 0.99f);
}

TEST_F(VehicleTest, ThrottleMovesItForwardAndBrakeStopsIt) {
    VehicleController* v = SpawnSettled();
    Drive(v, 1, 0, 0, 4.0);
    const Vector3 p = v->transform()->position();
    EXPECT_GT(p.z, 10.0f);
    EXPECT_LT(std::fabs(p.x), 0.5f);
    EXPECT_GT(v->speed(), 25.0f);
    EXPECT_LE(v->speed(), v->model.topSpeedKmh);
    // speed() is in km/h and forwardSpeed() in m/s along the vehicle's own forward, hence the 3.6.
    // On a straight run the two must agree; sideways sliding would part them.
    EXPECT_NEAR(v->forwardSpeed() * 3.6f, v->speed(), 0.5f);

    // Full brake: it stops within a few seconds and a sensible distance.
    const float zAtBrake = p.z;
    const float kmh = v->speed();
    v->input = {0, 1, 0, false};
    double t = 0;
    // The time cap makes a vehicle that will not stop fail the check below instead of hanging the
    // test. The loop also has to end near standstill, because a brake held beyond that point
    // starts reversing. Each Frame() is counted as 1/30 s.
    while (v->speed() > 0.3f && t < 10.0) {
        h.Frame();
        t += 1.0 / 30.0;
    }
    EXPECT_LT(t, 3.0);
    const float stop = v->transform()->position().z - zAtBrake;
    // Stopping distance at constant deceleration is v² / (2a), with v in m/s. For example, 36 km/h
    // is 10 m/s; at a deceleration of 8 that gives 100 / 16 = 6.25 m, and the checks would accept
    // about 4.4 to 12.5 m.
    const float ideal = (kmh / 3.6f) * (kmh / 3.6f) / (2 * v->model.brakeDeceleration);
    EXPECT_GT(stop, ideal * 0.7f);
    EXPECT_LT(stop, ideal * 2.0f);
    // Let go: it stays stopped.
    Drive(v, 0, 0, 0, 2.0);
    EXPECT_LT(v->speed(), 0.5f);
}

TEST_F(VehicleTest, HeldBrakeAtAStandstillReverses) {
    VehicleController* v = SpawnSettled();
    Drive(v, 0, 1, 0, 3.0);
    EXPECT_LT(v->forwardSpeed(), -1.0f);
    EXPECT_LT(v->transform()->position().z, -1.0f);
    // The vehicle is still rolling backwards here. With autoReverse off the same held brake has to
    // stop that motion and then hold it, rather than drive it further back.
    v->autoReverse = false;
    Drive(v, 0, 1, 0, 3.0);
    EXPECT_NEAR(v->forwardSpeed(), 0.0f, 0.1f);
}

TEST_F(VehicleTest, SteeringRightTurnsRight) {
    VehicleController* v = SpawnSettled();
    Drive(v, 0.6f, 0, 1, 3.0);
    EXPECT_GT(v->transform()->position().x, 1.0f);
    EXPECT_GT(v->transform()->forward().x, 0.3f);
    // A positive steer input gives a positive steer angle and, from a start facing +z, a turn
    // towards +x.
    EXPECT_GT(v->steerAngle(), 5.0f);
    EXPECT_GT(v->transform()->up().y, 0.95f);  // stays on its wheels
}

TEST_F(VehicleTest, FuelBurnsOnlyWithConsumptionOnAndWhileThrottling) {
    VehicleController* v = SpawnSettled();
    Drive(v, 1, 0, 0, 2.0);
    // Consumption has not been switched on yet, so two seconds of full throttle must leave the
    // tank at exactly 1, which is full.
    EXPECT_FLOAT_EQ(v->fuelTank, 1.0f);

    v->useFuelConsumption = true;
    Drive(v, 1, 0, 0, 2.0);
    const float burnt = 1.0f - v->fuelTank;
    // The tolerance is a tenth of the measured amount, so it scales with the model's rate. At 0.01
    // per second, two seconds burn 0.02 and the allowed error is about 0.002.
    EXPECT_NEAR(burnt, 2.0f * v->model.fuelPerSecond, 0.1f * burnt);
    const float afterThrottle = v->fuelTank;
    Drive(v, 0, 0, 0, 2.0);  // coasting
    EXPECT_FLOAT_EQ(v->fuelTank, afterThrottle);

    // Empty: the engine dies and the throttle does nothing.
    v->fuelTank = 0.001f;
    Drive(v, 0, 1, 0, 3.0);
    v->autoReverse = false;
    // This second of throttle has to use up the last 0.001 of fuel, so the check needs a model
    // that burns more than 0.001 per second. The tank must then read exactly 0, not a negative
    // remainder.
    Drive(v, 1, 0, 0, 1.0);
    EXPECT_FLOAT_EQ(v->fuelTank, 0.0f);
    EXPECT_FALSE(v->engineRunning());
    // Measured only once the tank is empty, so that the movement under the last drops of fuel does
    // not count against the limit.
    const float z = v->transform()->position().z;
    Drive(v, 1, 0, 0, 2.0);
    EXPECT_LT(std::fabs(v->transform()->position().z - z), 0.3f);
}

TEST_F(VehicleTest, NoMotionWithoutControlEngineOrWhileHeldKinematic) {
    VehicleController* v = SpawnSettled();
    struct Case {
        const char* what;
        bool control, engine, kinematic;
    };
    // Each case takes away one condition and leaves the other two in order, so a vehicle that
    // stays put is held by that condition alone. All three are written every time round, so
    // nothing leaks from one case into the next.
    for (Case c : {Case{"not controllable", false, true, false}, Case{"engine off", true, false, false},
                   Case{"held kinematic", true, true, true}}) {
        SCOPED_TRACE(c.what);
        v->canControl = c.control;
        v->SetEngineRunning(c.engine);
        v->rigidbody()->isKinematic = c.kinematic;
        const Vector3 before = v->transform()->position();
        Drive(v, 1, 0, 0, 2.0);
        EXPECT_LT(Vector3::Distance(v->transform()->position(), before), 0.2f);
    }
    // With everything restored the same throttle must move it, which shows that the stillness
    // above came from the three switches and not from a vehicle that could not drive at all.
    v->canControl = true;
    v->StartEngine();
    v->rigidbody()->isKinematic = false;
    Drive(v, 1, 0, 0, 2.0);
    EXPECT_GT(v->transform()->position().z, 3.0f);
}

TEST_F(VehicleTest, EverySellableVehicleDrivesAndTheyDiffer) {
    ASSERT_EQ(vehicle::TemplateCount(), 6);
    std::set<std::string> names;
    std::set<std::tuple<float, float, float>> bodies;
    std::set<size_t> partCounts;
    for (int i = 0; i < vehicle::TemplateCount(); ++i) {
        SCOPED_TRACE(i);
        VehicleController* tmpl = vehicle::VehicleTemplate(i);
        ASSERT_NE(tmpl, nullptr);
        EXPECT_EQ(tmpl->templateIndex, i);
        EXPECT_FALSE(tmpl->gameObject()->activeInHierarchy());  // a template never runs
        names.insert(tmpl->gameObject()->name);
        bodies.insert({tmpl->model.body.r, tmpl->model.body.g, tmpl->model.body.b});
        // The true includes inactive objects; without it an inactive template would report no
        // renderers and the counts could not differ.
        partCounts.insert(tmpl->gameObject()->GetComponentsInChildren<MeshRenderer>(true).size());
        // The career's door zones: trigger colliders tagged for the door.
        for (const char* door : {"LeftDoor", "RightDoor"}) {
            Transform* d = tmpl->transform()->Find(door);
            ASSERT_NE(d, nullptr) << door;
            EXPECT_EQ(d->gameObject()->tag, door);
            ASSERT_NE(d->GetComponent<BoxCollider>(), nullptr);
            EXPECT_TRUE(d->GetComponent<BoxCollider>()->isTrigger());
        }
        EXPECT_NE(tmpl->transform()->Find("Body/Seats/Seat4"), nullptr);
        EXPECT_EQ(tmpl->gameObject()->tag, "Player");

        // Vehicles from earlier rounds stay in the scene with their throttle still down, so each
        // gets its own lane 20 apart: index 3 starts at x = 60. The check on x below confirms that
        // it kept to its lane.
        VehicleController* v =
            vehicle::Spawn(i, {i * 20.0f, 0, 0}, Quaternion::identity(), false, true, true);
        h.Advance(0.5);
        Drive(v, 1, 0, 0, 3.0);
        EXPECT_GT(v->transform()->position().z, 5.0f);
        EXPECT_LT(std::fabs(v->transform()->position().x - i * 20.0f), 1.0f);
    }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(bodies.size(), 6u);
    EXPECT_GE(partCounts.size(), 4u);                    // the styles add different parts
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), nullptr);  // none was registered
    // The sports model is quicker than the free one.
    EXPECT_GT(vehicle::Catalogue()[3].topSpeedKmh, vehicle::Catalogue()[0].topSpeedKmh);
}

TEST_F(VehicleTest, PlayerRegistrationFollowsTheShowroomSteps) {
    // Spawned for the showroom: not registered, not controllable, engine off.
    std::vector<VehicleController*> shown;
    for (VehicleController* t : vehicle::VehicleTemplates()) {
        VehicleController* v = vehicle::Spawn(*t, {0, 0, 0}, Quaternion::identity(), false, false, false);
        // All six stand at the same spot, so each is hidden before a frame can run; left active,
        // they would overlap in the physics.
        v->gameObject()->SetActive(false);
        shown.push_back(v);
    }
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), nullptr);
    shown[2]->gameObject()->SetActive(true);
    // This only names the active vehicle. Control and engine stay off, as checked below, until
    // RegisterPlayerVehicle() turns both on.
    vehicle::SetActivePlayerVehicle(shown[2]);
    h.Advance(1.0);
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), shown[2]);
    EXPECT_FALSE(shown[2]->canControl);
    EXPECT_FALSE(shown[2]->engineRunning());

    vehicle::RegisterPlayerVehicle(shown[2], true, true);
    EXPECT_TRUE(shown[2]->canControl);
    EXPECT_TRUE(shown[2]->engineRunning());
    Drive(shown[2], 1, 0, 0, 1.0);
    EXPECT_GT(shown[2]->speed(), 5.0f);

    // Put back: deregistered, stopped and at rest where it stood.
    vehicle::DeRegisterPlayerVehicle();
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), nullptr);
    // Moving the transform does not by itself stop the body, so its velocities are zeroed as well.
    // Drive() left the throttle down and these steps do not write the input, so the engine and
    // control are switched off to keep it from pulling away again.
    shown[2]->transform()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
    shown[2]->KillEngine();
    shown[2]->canControl = false;
    auto* rb = shown[2]->rigidbody();
    rb->ResetInertiaTensor();
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
    h.Advance(1.0);
    EXPECT_LT(shown[2]->speed(), 0.3f);
    EXPECT_LT(Vector3::Distance(shown[2]->transform()->position(), {0, 0, 0}), 0.2f);

    // Shown again after being hidden, it still drives.
    shown[2]->gameObject()->SetActive(false);
    h.Advance(0.2);
    shown[2]->gameObject()->SetActive(true);
    vehicle::RegisterPlayerVehicle(shown[2], true, true);
    Drive(shown[2], 1, 0, 0, 1.5);
    EXPECT_GT(shown[2]->transform()->position().z, 1.5f);

    Destroy(shown[2]->gameObject());
    // Destroy() takes effect at the end of a frame, so one must run before the active vehicle can
    // be expected to read null.
    h.Frame();
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), nullptr);
}

TEST_F(VehicleTest, CameraOrbitsInTheShowroomAndChasesOtherwise) {
    VehicleController* v = SpawnSettled();
    auto* camObj = SceneObject::Create("VehicleCamera");
    camObj->AddComponent<Camera>();
    auto* cam = camObj->AddComponent<vehicle::VehicleCamera>();
    auto* orbit = camObj->AddComponent<vehicle::ShowroomOrbit>();
    ASSERT_EQ(FindObjectOfType<vehicle::VehicleCamera>(), cam);
    EXPECT_EQ(cam->showroomOrbit(), orbit);

    h.Frame();
    const Vector3 first = camObj->transform()->position();
    h.Advance(2.0);
    const Vector3 second = camObj->transform()->position();
    // Compares positions on the ground plane only, because the orbit's distance is a horizontal
    // radius and the camera's height would lengthen it.
    auto flat = [](Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); };
    EXPECT_NEAR(flat(first, v->transform()->position()), orbit->distance, 0.05f);
    EXPECT_NEAR(flat(second, v->transform()->position()), orbit->distance, 0.05f);
    EXPECT_GT(flat(first, second), 1.0f);  // it went round
    // A dot product above 0.9 means the camera looks within about 26 degrees of the vehicle.
    EXPECT_GT(
        Vector3::Dot(camObj->transform()->forward(), (v->transform()->position() - second).normalized()),
        0.9f);

    // While enabled, the orbit decides the camera's place. Switching it off hands the camera back
    // to the chase, which gets three seconds to swing in behind.
    orbit->SetEnabled(false);
    h.Advance(3.0);
    const Vector3 c = camObj->transform()->position();
    EXPECT_LT(c.z, v->transform()->position().z - cam->distance * 0.8f);  // behind it
    EXPECT_NEAR(c.y, v->transform()->position().y + cam->height, 0.3f);
}

// Whatever stands between the vehicle and the chase camera's place pulls the camera in front of
// it: a solid wall, or a tree's crown that has no collider. Once it is gone the camera goes back.
TEST_F(VehicleTest, ChaseCameraStaysOnTheVehiclesSideOfWhatBlocksIt) {
    VehicleController* v = SpawnSettled();
    auto* camObj = SceneObject::Create("VehicleCamera");
    camObj->AddComponent<Camera>();
    auto* cam = camObj->AddComponent<vehicle::VehicleCamera>();
    h.Advance(2.0);
    // The unobstructed distance, height included, is the reference that the camera must return to
    // after each blocker is removed.
    const float free = Vector3::Distance(camObj->transform()->position(), v->transform()->position());
    ASSERT_GT(free, cam->distance * 0.9f);

    const float blockerZ = v->transform()->position().z - cam->distance * 0.5f;
    for (bool solid : {true, false}) {
        SCOPED_TRACE(solid ? "a wall" : "a tree's crown");
        SceneObject* blocker = SceneObject::Create("Blocker");
        blocker->transform()->SetPosition({0, 2.0f, blockerZ});
        if (solid) {
            blocker->AddComponent<BoxCollider>()->SetSize({8, 4, 0.5f});
        } else {
            blocker->AddComponent<vehicle::CameraObstacle>()->radius = 1.2f;
        }
        // One frame only: a camera that eased forward would still be inside or behind the blocker
        // at this point.
        h.Frame();
        const Vector3 c = camObj->transform()->position();
        const float reach = solid ? 0.25f : 1.2f;  // the blocker's near side, from its middle
        EXPECT_GT(c.z, blockerZ + reach);          // pulled in at once, not eased through it
        EXPECT_LT(c.z, v->transform()->position().z);
        h.Advance(1.0);
        EXPECT_GT(camObj->transform()->position().z, blockerZ + reach);
        Destroy(blocker);
        h.Advance(2.0);
        EXPECT_NEAR(Vector3::Distance(camObj->transform()->position(), v->transform()->position()), free,
                    0.2f);
    }
}

TEST_F(VehicleTest, DecoratorAddsTheGamesPartsToEveryTemplate) {
    std::vector<int> seen;
    vehicle::SetTemplateDecorator([&](SceneObject& root, int index) {
        seen.push_back(index);
        SceneObject::Create("Figure", root.transform());
    });
    for (int i = 0; i < vehicle::TemplateCount(); ++i)
        EXPECT_NE(vehicle::VehicleTemplate(i)->transform()->Find("Figure"), nullptr);
    // One entry per template in index order: the decorator ran once for each. It is checked before
    // the spawn below, so it says nothing about whether spawning runs the decorator.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    VehicleController* v = vehicle::Spawn(1, {}, Quaternion::identity(), true, true, true);
    EXPECT_NE(v->transform()->Find("Figure"), nullptr);
}

TEST_F(VehicleTest, KeysAndPedalsDriveOnlyThePlayerVehicle) {
    VehicleController* player = SpawnSettled(0, {0, 0, 0});
    // Controllable and with its engine running, but not registered. If it stays still while the
    // keys are down, registration is what makes the difference.
    VehicleController* other = vehicle::Spawn(1, {20, 0, 0}, Quaternion::identity(), false, true, true);
    auto* controls = SceneObject::Create("Controls");
    auto* keys = controls->AddComponent<vehicle::PlayerVehicleInput>();
    // Converted to m/s, because SteerLimit() is given forwardSpeed(), which is in m/s.
    const float top = player->model.topSpeedKmh / 3.6f;
    h.Advance(0.5);
    Input::FeedKey(KeyCode::UpArrow, true);
    Input::FeedKey(KeyCode::D, true);
    h.Advance(2.0);
    EXPECT_FLOAT_EQ(player->input.throttle, 1.0f);
    // Held steering settles at the limit of the speed it has reached.
    EXPECT_NEAR(player->input.steer, keys->SteerLimit(player->forwardSpeed(), top), 0.03f);
    EXPECT_LT(player->input.steer, 0.9f);
    EXPECT_GT(player->speed(), 10.0f);
    EXPECT_GT(player->transform()->position().x, 0.5f);
    EXPECT_LT(other->speed(), 0.5f);
    Input::FeedKey(KeyCode::UpArrow, false);
    Input::FeedKey(KeyCode::D, false);
    h.Frame();
    EXPECT_FLOAT_EQ(player->input.throttle, 0.0f);

    // The on-screen pedals, bound to buttons in the driving screen.
    auto* pedals = SceneObject::Create("Pedals")->AddComponent<vehicle::PedalControls>();
    pedals->PressBrake();
    h.Frame();
    EXPECT_FLOAT_EQ(player->input.brake, 1.0f);
    pedals->ReleaseBrake();
    pedals->PressLeft();
    h.Frame();
    EXPECT_LT(player->input.steer, 0.0f);
    EXPECT_GT(player->input.steer, -0.5f);  // it ramps in
    // Left is still held, so after the full rise time the steering must have reached the
    // speed-dependent limit, this time on the negative side.
    h.Advance(keys->steerRiseSeconds);
    EXPECT_NEAR(player->input.steer, -keys->SteerLimit(player->forwardSpeed(), top), 0.03f);
    pedals->ReleaseSteer();
    // The extra 0.05 s is more than one 1/30 s frame, so rounding to whole frames cannot leave the
    // steering just short of zero.
    h.Advance(keys->steerReturnSeconds + 0.05);
    EXPECT_FLOAT_EQ(player->input.steer, 0.0f);

    // A vehicle that cannot be controlled keeps its last input untouched and ignores it.
    player->canControl = false;
    Input::FeedKey(KeyCode::W, true);
    h.Frame();
    EXPECT_FLOAT_EQ(player->input.throttle, 0.0f);

    // Nothing writes a vehicle's input unless a feeder is in the scene: a scripted driver's
    // input stands.
    player->canControl = true;
    Destroy(controls);
    // W is still held and control is back, so the feeder must be gone before the scripted input is
    // written, or it would overwrite it. The pedals object stays in the scene and must not write
    // the input on its own.
    h.Frame();
    player->input = {0.5f, 0, 0, false};
    h.Advance(0.5);
    EXPECT_FLOAT_EQ(player->input.throttle, 0.5f);
}

// The free vehicle on a wide flat ground under the player's key controls, settled on its wheels.
VehicleController* SettledOnFlatGround(engine::testing::Harness& h) {
    // The steering test below is a plain TEST without the fixture, so the ground is laid here. The
    // caller's harness must already exist, because these objects go into its world.
    auto* ground = SceneObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({600, 1, 600});
    VehicleController* v = vehicle::Spawn(0, {}, Quaternion::identity(), true, true, true);
    SceneObject::Create("Controls")->AddComponent<vehicle::PlayerVehicleInput>();
    h.Advance(1.0);
    return v;
}

// A key tap while driving bends the path by about a lane, not onto the pavement: one second
// after a tap the heading has turned by a little and the vehicle has moved sideways by at most a
// lane's width, at town speeds and at the top. Holding the key still turns a corner.
TEST(VehicleSteeringTest, AKeyTapChangesLaneWithoutOvershooting) {
    struct Case {
        float kmh;
        double tap;
    };
    // Each speed must be one the vehicle reaches under full throttle, since the wait for it has no
    // time limit.
    const Case cases[] = {{15, 0.35}, {15, 0.6}, {30, 0.35}, {30, 0.45}, {30, 0.6}, {45, 0.45}, {45, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kmh << " km/h, a tap of " << c.tap << " s");
        // A new harness per case gives each tap a fresh world and a vehicle that starts at the
        // origin facing +z.
        engine::testing::Harness h;
        VehicleController* v = SettledOnFlatGround(h);
        Input::FeedKey(KeyCode::UpArrow, true);  // the throttle stays held throughout
        while (v->speed() < c.kmh) h.Frame();
        const float x0 = v->transform()->position().x;
        Input::FeedKey(KeyCode::D, true);
        h.Advance(c.tap);
        Input::FeedKey(KeyCode::D, false);
        h.Advance(1.0);
        const Vector3 f = v->transform()->forward();
        // Degrees turned from +z, positive to the right: a forward of (0.26, 0, 0.97) gives about
        // 15, inside the accepted 5 to 24. The sideways shift can be read straight from x because
        // the run-up was along +z.
        const float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        const float sideways = v->transform()->position().x - x0;
        EXPECT_GT(heading, 5.0f);
        EXPECT_LT(heading, 24.0f);
        EXPECT_GT(sideways, 1.0f);
        EXPECT_LT(sideways, 4.5f);
        Input::FeedKey(KeyCode::UpArrow, false);
    }

    // At a corner's pace a held key turns it within a few seconds.
    engine::testing::Harness h;
    VehicleController* v = SettledOnFlatGround(h);
    Input::FeedKey(KeyCode::UpArrow, true);
    while (v->speed() < 15) h.Frame();
    Input::FeedKey(KeyCode::UpArrow, false);
    Input::FeedKey(KeyCode::D, true);
    double t = 0;
    const Vector3 start = v->transform()->forward();
    // The dot product reaches zero once the vehicle has turned 90 degrees from where it started.
    // The 6 s cap only ends a turn that never gets there; the check below wants it done in under
    // 4.
    while (Vector3::Dot(v->transform()->forward(), start) > 0 && t < 6.0) {
        h.Frame();
        t += 1.0 / 30.0;
    }
    EXPECT_LT(t, 4.0);
    Input::FeedKey(KeyCode::D, false);
}

TEST_F(VehicleTest, AutopilotDrivesARouteAndStopsAtTheEnd) {
    VehicleController* v = SpawnSettled();
    auto* pilot = v->gameObject()->AddComponent<vehicle::VehicleAutopilot>();
    // Forty ahead, then forty to the right, so the pilot has to take one right-hand corner and
    // finish at the last point.
    pilot->SetRoute({{0, 0, 40}, {40, 0, 40}});
    double t = 0;
    while (!pilot->arrived() && t < 40) {
        h.Frame();
        t += 1.0 / 30.0;
    }
    ASSERT_TRUE(pilot->arrived());
    const Vector3 p = v->transform()->position();
    EXPECT_LT(Vector3::Distance({p.x, 0, p.z}, {40, 0, 40}), pilot->arriveRadius + 2.0f);
    // No frame runs between the arrival and this check, so arrived() must turn true only once the
    // vehicle has practically stopped, not when it first enters the radius.
    EXPECT_LT(v->speed(), 0.5f);
}

}  // namespace
