/*
 * Runs small scenes through the physics system and checks what forces, gravity, transform writes,
 * sleep, collider changes and instantiation do to a body. Most tests advance in frames of kStep,
 * one physics step each, so expected speeds and positions can be worked out by hand. Changes are
 * made between frames and their effect on the motion is read after the next one. The determinism
 * check uses no fixture, because RunPile builds its own harness for each run.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/engine/physics/PhysicsRig.h"
#include "tests/support/Harness.h"

using namespace engine;
using namespace physics_test;

namespace {

class RigidbodyTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

TEST_F(RigidbodyTest, OneStepOfEachForceModeChangesTheVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float mass;
        // Speed gained in one 0.02 s step from an amount of 500: Force gives 500 * 0.02 / mass, so
        // 8 at mass 1.25; Acceleration leaves the mass out, 10; Impulse leaves the time out, 250
        // at mass 2; VelocityChange leaves out both, 500.
        float expectedDv;
    };
    // 500 along up, as the runner's jump and the traffic car's shove use it.
    const Case cases[] = {
        {ForceMode::Force, 1.25f, 500 * 0.02f / 1.25f}, {ForceMode::Force, 2.0f, 500 * 0.02f / 2.0f},
        {ForceMode::Force, 80.0f, 500 * 0.02f / 80.0f}, {ForceMode::Acceleration, 80.0f, 500 * 0.02f},
        {ForceMode::Impulse, 2.0f, 500 / 2.0f},         {ForceMode::VelocityChange, 80.0f, 500.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " mass " << c.mass);
        SceneObject* o = Ball("B", {0, 10, 0}, c.mass);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->useGravity = false;
        h.Frame(kStep);  // in the simulation, at rest
        rb->AddForce(Vector3::up() * 500.0f, c.mode);
        h.Frame(kStep);
        EXPECT_NEAR(rb->velocity().y, c.expectedDv, 1e-3f * c.expectedDv);
        // A continuous force lasts one step only.
        h.Frame(kStep);
        EXPECT_NEAR(rb->velocity().y, c.expectedDv, 1e-3f * c.expectedDv);
        // The next case puts its ball at the same point, so this one must be gone at once rather
        // than at the end of a frame.
        DestroyImmediate(o);
    }
}

TEST_F(RigidbodyTest, PushesGivenBeforeTheFirstStepAreNotLost) {
    // A body made and pushed in the same frame has no simulation body yet.
    struct Case {
        ForceMode mode;
        float amount;
    };
    // Each amount works out to 5 for the ball of mass 2: 500 * 0.02 / 2, 10 / 2, and 5 as it
    // stands, so one expectation serves all three.
    for (Case c :
         {Case{ForceMode::Force, 500}, Case{ForceMode::Impulse, 10}, Case{ForceMode::VelocityChange, 5}}) {
        SceneObject* o = Ball("B", {0, 10, 0}, 2.0f);
        auto* rb = o->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->AddForce({0, c.amount, 0}, c.mode);
        h.Frame(kStep);
        EXPECT_NEAR(rb->velocity().y, 5.0f, 1e-3f) << static_cast<int>(c.mode);
        DestroyImmediate(o);
    }
}

TEST_F(RigidbodyTest, GravityPullsOnlyWhenUsedAndFollowsTheSetting) {
    SceneObject* a = Ball("A", {0, 100, 0});
    SceneObject* b = Ball("B", {5, 100, 0});
    b->GetComponent<Rigidbody>()->useGravity = false;
    h.Advance(1.0, kStep);
    // Fifty steps at 9.81. The next second at the weaker setting adds only 1, which gives -10.81:
    // a new gravity changes the acceleration and leaves the speed already gained.
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
    EXPECT_FLOAT_EQ(b->transform()->position().y, 100.0f);

    Physics::SetGravity({0, -1, 0});
    h.Advance(1.0, kStep);
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y, -10.81f, 0.01f);
    b->GetComponent<Rigidbody>()->useGravity = true;
    h.Advance(1.0, kStep);
    EXPECT_NEAR(b->GetComponent<Rigidbody>()->velocity().y, -1.0f, 0.01f);
}

TEST_F(RigidbodyTest, KinematicBodyIsHeldStillAndReleasedFromRest) {
    SceneObject* o = Ball("B", {0, 100, 0});
    auto* rb = o->GetComponent<Rigidbody>();
    h.Advance(0.5, kStep);
    ASSERT_LT(rb->velocity().y, -4.0f);
    rb->isKinematic = true;
    h.Frame(kStep);
    const float heldAt = o->transform()->position().y;
    h.Advance(1.0, kStep);
    EXPECT_FLOAT_EQ(o->transform()->position().y, heldAt);
    rb->AddForce({0, 1000, 0});  // forces do nothing to a kinematic body
    h.Frame(kStep);
    EXPECT_FLOAT_EQ(o->transform()->position().y, heldAt);

    rb->isKinematic = false;
    h.Frame(kStep);
    // One step of gravity gives -0.196; a speed kept from before the hold would show as about
    // -5.1.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-3f);  // from rest
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    StaticBox("Floor", {0, -0.5f, 0}, {50, 1, 50});
    SceneObject* pusher = SceneObject::Create("Pusher");
    pusher->transform()->SetPosition({0, 1, 0});
    pusher->AddComponent<BoxCollider>()->SetSize({1, 2, 4});
    auto* prb = pusher->AddComponent<Rigidbody>();
    prb->isKinematic = true;
    SceneObject* ball = Ball("Ball", {2, 0.5f, 0});
    h.Advance(0.2, kStep);
    // Fifty moves of 0.1 take the pusher from x 0 to 5. Each target is built from the transform,
    // so a frame must apply one move before the next is asked for.
    for (int i = 0; i < 50; ++i) {
        prb->MovePosition(pusher->transform()->position() + Vector3{0.1f, 0, 0});
        h.Frame(kStep);
    }
    EXPECT_NEAR(pusher->transform()->position().x, 5.0f, 1e-4f);
    // The pusher's front face ends at 5.5 and the ball has radius 0.5, so a pushed ball is near 6
    // or beyond; the bound leaves room for error.
    EXPECT_GT(ball->transform()->position().x, 5.4f);  // pushed ahead of the pusher

    pusher->transform()->SetPosition({-10, 1, 0});  // a transform write moves it at once
    h.Frame(kStep);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-10, 5, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, pusher->GetComponent<BoxCollider>());
}

TEST_F(RigidbodyTest, TransformWriteTeleportsADynamicBodyAndKeepsItsVelocity) {
    SceneObject* o = Ball("B", {0, 0, 0});
    auto* rb = o->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({1, 0, 0});
    h.Frame(kStep);
    EXPECT_NEAR(o->transform()->position().x, 0.02f, 1e-5f);
    o->transform()->SetPosition({50, 0, 0});
    // One step at speed 1 adds 0.02 to the written position; ignoring the write would leave x at
    // 0.04.
    h.Frame(kStep);
    EXPECT_NEAR(o->transform()->position().x, 50.02f, 1e-4f);
    EXPECT_FLOAT_EQ(rb->velocity().x, 1.0f);
}

TEST_F(RigidbodyTest, ResetAfterSpinningLeavesTheBodyAtRest) {
    // The showroom puts a vehicle back: inertia reset, velocities zeroed.
    SceneObject* o = SceneObject::Create("Car");
    o->AddComponent<BoxCollider>()->SetSize({1, 1, 3});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->mass = 10;
    h.Frame(kStep);
    rb->AddTorque({0, 50, 0}, ForceMode::Impulse);
    rb->AddForce({0, 0, 30}, ForceMode::Impulse);
    // The push of 30 on a mass of 10 gives a speed of 3, so the body drifts about 0.6 along z
    // before it is put back.
    h.Advance(0.2, kStep);
    ASSERT_GT(rb->angularVelocity().magnitude(), 0.5f);
    rb->ResetInertiaTensor();
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
    o->transform()->SetPositionAndRotation({0, 0, 0}, Quaternion::identity());
    h.Advance(0.5, kStep);
    EXPECT_LT(o->transform()->position().magnitude(), 1e-5f);
    EXPECT_LT(Quaternion::Angle(o->transform()->rotation(), Quaternion::identity()), 1e-3f);
}

TEST_F(RigidbodyTest, SleepingBodyStaysUntilWokenOrPushed) {
    SceneObject* o = Ball("B", {0, 10, 0});
    auto* rb = o->GetComponent<Rigidbody>();
    h.Frame(kStep);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    const float y = o->transform()->position().y;
    h.Advance(0.5, kStep);
    EXPECT_FLOAT_EQ(o->transform()->position().y, y);  // gravity does not pull a sleeper
    rb->WakeUp();
    h.Advance(0.5, kStep);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_LT(o->transform()->position().y, 9.0f);
    rb->Sleep();
    rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
}

// A body's shape follows its colliders as they come, move on it and go.
TEST_F(RigidbodyTest, BodyRestsOnEveryColliderItCarries) {
    StaticBox("Floor", {0, -0.5f, 0}, {50, 1, 50});
    SceneObject* ball = Ball("B", {0, 2, 0});
    h.Advance(2.0, kStep);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);

    // A foot below the ball lifts it onto the foot.
    SceneObject* foot = SceneObject::Create("Foot", ball->transform());
    // The foot's underside is 1 + 0.5 below the ball's centre, hence a resting height of 1.5.
    foot->transform()->SetLocalPosition({0, -1, 0});
    foot->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    // After two seconds the ball may have gone to sleep, and the next check needs it moving; the
    // same goes for each change below.
    ball->GetComponent<Rigidbody>()->WakeUp();
    h.Advance(2.0, kStep);
    EXPECT_NEAR(ball->transform()->position().y, 1.5f, 0.05f);

    // The ball's own collider moved off its centre carries it higher still.
    foot->SetActive(false);
    // The lowest point is now 1.5 plus the radius 0.5 below the object's position, hence 2.0.
    ball->GetComponent<SphereCollider>()->SetCenter({0, -1.5f, 0});
    ball->GetComponent<Rigidbody>()->WakeUp();
    h.Advance(2.0, kStep);
    EXPECT_NEAR(ball->transform()->position().y, 2.0f, 0.05f);

    // Back at its centre, it settles where it began.
    ball->GetComponent<SphereCollider>()->SetCenter({0, 0, 0});
    ball->GetComponent<Rigidbody>()->WakeUp();
    h.Advance(2.0, kStep);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, FrozenRotationKeepsABodyUpright) {
    StaticBox("Floor", {0, -0.5f, 0}, {50, 1, 50});
    SceneObject* o = SceneObject::Create("Runner");
    o->transform()->SetPosition({0, 1.0f, 0});
    o->AddComponent<CapsuleCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    h.Frame(kStep);
    // The push acts 1 above the body's position, so without the freeze it would tip the capsule as
    // well as move it.
    rb->AddForceAtPosition({200, 0, 0}, o->transform()->position() + Vector3{0, 1, 0}, ForceMode::Impulse);
    h.Advance(1.0, kStep);
    EXPECT_GT(o->transform()->position().x, 1.0f);
    EXPECT_LT(Quaternion::Angle(o->transform()->rotation(), Quaternion::identity()), 1e-3f);
}

// Same inputs, same run: the final poses match bit for bit.
std::vector<float> RunPile() {
    engine::testing::Harness h;
    StaticBox("Floor", {0, -0.5f, 0}, {50, 1, 50});
    std::vector<SceneObject*> bodies;
    for (int i = 0; i < 12; ++i) {
        SceneObject* o = SceneObject::Create("Box" + std::to_string(i));
        // 0.3 * (i % 3) cycles through 0, 0.3 and 0.6, and the z offset alternates between 0 and
        // 0.2, so the boxes land off-centre on one another and the stack topples.
        o->transform()->SetPositionAndRotation({0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)},
                                               Quaternion::Euler(0, 17.0f * i, 5.0f));
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>()->mass = 1.0f + i;
        bodies.push_back(o);
    }
    // Frames of 1/30 s do not divide evenly into 0.02 s steps, so the number of steps varies
    // between one and two a frame and the run covers that carry-over too.
    h.Advance(4.0, 1.0 / 30.0);
    std::vector<float> out;
    for (SceneObject* o : bodies) {
        Vector3 p = o->transform()->position();
        Quaternion q = o->transform()->rotation();
        // Seven floats a body: body i starts at 7 * i and its height is at 7 * i + 1.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
}

TEST(RigidbodyDeterminismTest, EqualInputsGiveEqualRuns) {
    std::vector<float> a = RunPile();
    std::vector<float> b = RunPile();
    // Must stop the test on a mismatch, as the memcmp below reads a.size() floats from both.
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
    // And the pile did fall over rather than stand still.
    EXPECT_LT(a[7 * 11 + 1], 1.0f + 1.1f * 11 - 1.0f);
}

TEST_F(RigidbodyTest, TemplatesAndCopiesSimulateOnlyOnceInstantiated) {
    Templates::Register("Crate", [](SceneObject& root) {
        root.AddComponent<BoxCollider>();
        root.AddComponent<Rigidbody>()->mass = 3;
    });
    SceneObject* tmpl = Templates::Get("Crate");
    h.Advance(0.5, kStep);
    // The template carries a Rigidbody, so had it been simulated it would have dropped about 1.2
    // by now.
    EXPECT_FLOAT_EQ(tmpl->transform()->position().y, 0.0f);
    SceneObject* copy = Instantiate(*tmpl, {0, 20, 0}, Quaternion::identity());
    h.Advance(0.5, kStep);
    EXPECT_LT(copy->transform()->position().y, 19.0f);
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->mass, 3.0f);
    EXPECT_FLOAT_EQ(tmpl->transform()->position().y, 0.0f);
}

}  // namespace
