#include <gtest/gtest.h>

#include "tests/platform/engine/physics/PhysicsRig.h"
#include "tests/support/Harness.h"

using namespace engine;
using namespace physics_test;

namespace {

class ContactsTest : public ::testing::Test {
protected:
    engine::testing::Harness h;

    // A body tagged "Player" flying along +x at 5 m/s through a 2 m trigger zone at x = 0.
    struct Flight {
        SceneObject* zone;
        SceneObject* player;
        ContactLog* zoneLog;
        ContactLog* playerLog;
    };
    Flight MakeFlight() {
        Flight f;
        f.zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
        f.zoneLog = f.zone->AddComponent<ContactLog>();
        f.player = Ball("Car", {-3, 0, 0});
        f.player->tag = "Player";
        auto* rb = f.player->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity({5, 0, 0});
        f.playerLog = f.player->AddComponent<ContactLog>();
        return f;
    }
};

TEST_F(ContactsTest, PlayerThroughTriggerGivesOneEnterOneStayPerStepOneExit) {
    Flight f = MakeFlight();
    for (int i = 0; i < 100; ++i) h.Frame(kStep);  // 2 s: 10 m, well past the zone

    ASSERT_EQ(f.zoneLog->Count("enter"), 1);
    ASSERT_EQ(f.zoneLog->Count("exit"), 1);
    const int64_t enter = f.zoneLog->StepsOf("enter")[0];
    const int64_t exit = f.zoneLog->StepsOf("exit")[0];
    std::vector<int64_t> stays = f.zoneLog->StepsOf("stay");
    // Stay on every step from the entering one to the last one before the exit, once each.
    ASSERT_EQ(static_cast<int64_t>(stays.size()), exit - enter);
    for (size_t i = 0; i < stays.size(); ++i) EXPECT_EQ(stays[i], enter + static_cast<int64_t>(i));
    // Sphere of radius 0.5 overlapping a 2 m box: 3 m of travel at 0.1 m per step.
    EXPECT_NEAR(static_cast<double>(exit - enter), 30.0, 1.0);
    // Both sides hear about it, each naming the other; the callbacks follow enter, stay, exit.
    EXPECT_EQ(f.zoneLog->events.front(), "enter:Car@" + std::to_string(enter));
    EXPECT_EQ(f.playerLog->events.front(), "enter:Zone@" + std::to_string(enter));
    EXPECT_EQ(f.playerLog->Count("stay"), static_cast<int>(stays.size()));
    EXPECT_EQ(f.playerLog->events.back(), "exit:Zone@" + std::to_string(exit));
    // A trigger does not push back.
    EXPECT_FLOAT_EQ(f.player->GetComponent<Rigidbody>()->velocity().x, 5.0f);
}

TEST_F(ContactsTest, TriggerReportsOnlyWhenOneSideHasABody) {
    SceneObject* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* log = zone->AddComponent<ContactLog>();
    SceneObject* wall = StaticBox("Wall", {0, 0, 0}, {1, 1, 1});  // static, inside the zone
    auto* staticTrigger = StaticBox("Other", {0.5f, 0, 0}, {1, 1, 1}, true);
    for (int i = 0; i < 5; ++i) h.Frame(kStep);
    EXPECT_TRUE(log->events.empty());

    // A kinematic body counts as a body.
    wall->AddComponent<Rigidbody>()->isKinematic = true;
    h.Frame(kStep);
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->events.front().substr(0, 11), "enter:Wall@");
    (void)staticTrigger;
}

TEST_F(ContactsTest, CallbacksReachTheColliderObjectAndItsBodyObjectOnly) {
    SceneObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->AddComponent<ContactLog>();
    SceneObject* car = SceneObject::Create("Car");
    car->transform()->SetPosition({0, 0, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->useGravity = false;
    auto* carLog = car->AddComponent<ContactLog>();
    SceneObject* door = SceneObject::Create("Door", car->transform());
    door->transform()->SetLocalPosition({1, 0, 0});
    door->AddComponent<BoxCollider>()->SetIsTrigger(true);
    auto* doorLog = door->AddComponent<ContactLog>();
    SceneObject* bystander = SceneObject::Create("Bystander", car->transform());
    auto* bystanderLog = bystander->AddComponent<ContactLog>();
    auto* disabled = door->AddComponent<ContactLog>();
    disabled->SetEnabled(false);

    h.Frame(kStep);
    EXPECT_EQ(doorLog->Count("enter"), 1);
    EXPECT_EQ(carLog->Count("enter"), 1);  // the body's object hears its child collider's contact
    EXPECT_EQ(bystanderLog->Count("enter"), 0);
    EXPECT_EQ(disabled->Count("enter"), 0);
}

// A trigger riding on a body is where the body is: after a long rest, a move by hand, a move
// of the trigger on the body and the body's own motion.
TEST_F(ContactsTest, TriggerOnABodyFollowsItAtRestAndInMotion) {
    SceneObject* east = StaticBox("East", {10, 0, 0}, {2, 2, 2});
    SceneObject* north = StaticBox("North", {9, 0, 6}, {2, 2, 2});
    SceneObject* car = Ball("Car", {0, 0, 0});
    auto* rb = car->GetComponent<Rigidbody>();
    rb->useGravity = false;
    SceneObject* door = SceneObject::Create("Door", car->transform());
    door->transform()->SetLocalPosition({1, 0, 0});
    auto* box = door->AddComponent<BoxCollider>();
    box->SetSize({0.5f, 0.5f, 0.5f});
    box->SetIsTrigger(true);
    auto* log = door->AddComponent<ContactLog>();
    (void)east;
    (void)north;

    h.Advance(3.0, kStep);  // long enough for the body to fall asleep
    EXPECT_TRUE(log->events.empty());
    car->transform()->SetPosition({9, 0, 0});  // the door now sits inside "East"
    h.Frame(kStep);
    EXPECT_EQ(log->Count("enter"), 1);
    EXPECT_EQ(log->events.front().substr(0, 11), "enter:East@");

    door->transform()->SetLocalPosition({0, 0, 6});  // into "North", out of "East"
    h.Frame(kStep);
    h.Frame(kStep);
    EXPECT_EQ(log->Count("enter"), 2);
    EXPECT_EQ(log->Count("exit"), 1);

    rb->SetVelocity({0, 5, 0});  // up and out of "North"
    h.Advance(1.0, kStep);
    EXPECT_EQ(log->Count("exit"), 2);
    EXPECT_EQ(log->events.back().substr(0, 11), "exit:North@");
}

TEST_F(ContactsTest, ColliderSwitchedToTriggerPassesThroughAndReportsTriggerContacts) {
    // Two lanes far apart: in one the runner's capsule stays solid, in the other it becomes a
    // trigger after the first step, as a boost does.
    struct Lane {
        SceneObject* car;
        SceneObject* runner;
        CapsuleCollider* capsule;
        ContactLog* carLog;
        ContactLog* runnerLog;
    };
    auto makeLane = [](float x) {
        Lane l;
        l.car = SceneObject::Create("Car");
        l.car->transform()->SetPosition({x, 0, 5});
        l.car->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        auto* carBody = l.car->AddComponent<Rigidbody>();
        carBody->mass = 5;
        carBody->useGravity = false;
        l.carLog = l.car->AddComponent<ContactLog>();
        l.runner = SceneObject::Create("Runner");
        l.runner->tag = "Player";
        l.runner->transform()->SetPosition({x, 0, 0});
        l.capsule = l.runner->AddComponent<CapsuleCollider>();
        l.runner->AddComponent<Rigidbody>()->useGravity = false;
        l.runnerLog = l.runner->AddComponent<ContactLog>();
        return l;
    };
    Lane solid = makeLane(0), boosted = makeLane(100);
    h.Frame(kStep);
    boosted.capsule->SetIsTrigger(true);
    // Driven forward by their transforms, as the endless runner is.
    for (int i = 0; i < 60; ++i) {
        for (Lane* l : {&solid, &boosted})
            l->runner->transform()->SetPosition(l->runner->transform()->position() + Vector3{0, 0, 0.25f});
        h.Frame(kStep);
    }
    EXPECT_EQ(solid.carLog->Count("collide"), 1);
    EXPECT_EQ(solid.carLog->Count("enter"), 0);
    EXPECT_GT(solid.car->transform()->position().z, 6.0f);  // shoved ahead

    EXPECT_EQ(boosted.carLog->Count("collide"), 0);
    EXPECT_EQ(boosted.carLog->Count("enter"), 1);
    EXPECT_EQ(boosted.carLog->Count("exit"), 1);
    EXPECT_EQ(boosted.runnerLog->Count("enter"), 1);
    EXPECT_EQ(boosted.carLog->events.front().substr(0, 13), "enter:Runner@");
    EXPECT_NEAR(boosted.car->transform()->position().z, 5.0f, 1e-4f);  // passed through, not pushed
    EXPECT_LT(boosted.car->GetComponent<Rigidbody>()->velocity().magnitude(), 1e-4f);

    // Solid again: the car coming back now collides.
    boosted.capsule->SetIsTrigger(false);
    boosted.car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    for (int i = 0; i < 60; ++i) h.Frame(kStep);
    EXPECT_EQ(boosted.runnerLog->Count("collide"), 1);
}

TEST_F(ContactsTest, SolidHitReportsOneCollisionEnterWithTheOtherSide) {
    SceneObject* floor = StaticBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* ball = Ball("Ball", {0, 3, 0}, 2.0f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* floorLog = floor->AddComponent<ContactLog>();
    h.Advance(3.0, kStep);  // falls, lands, rests in contact

    ASSERT_EQ(ballLog->Count("collide"), 1);
    EXPECT_EQ(floorLog->Count("collide"), 1);
    EXPECT_EQ(ballLog->Count("enter"), 0);
    const Collision& hit = ballLog->collisions[0];
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.gameObject(), floor);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_GT(hit.contacts[0].normal.y, 0.9f);  // from the floor towards the ball
    EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.05f);
    // Landing speed after a 2.5 m fall is about 7 m/s, downwards.
    EXPECT_LT(hit.relativeVelocity.y, -6.0f);
    const Collision& seenByFloor = floorLog->collisions[0];
    EXPECT_EQ(seenByFloor.gameObject(), ball);
    EXPECT_LT(seenByFloor.contacts[0].normal.y, -0.9f);
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, DeactivatedColliderLeavesWithoutExitAndReentersOnActivation) {
    Flight f = MakeFlight();
    f.player->transform()->SetPosition({0, 0, 0});
    f.player->GetComponent<Rigidbody>()->SetVelocity({});
    h.Frame(kStep);
    h.Frame(kStep);
    ASSERT_EQ(f.zoneLog->Count("enter"), 1);
    ASSERT_EQ(f.zoneLog->Count("stay"), 2);

    f.player->SetActive(false);
    for (int i = 0; i < 3; ++i) h.Frame(kStep);
    EXPECT_EQ(f.zoneLog->Count("stay"), 2);
    EXPECT_EQ(f.zoneLog->Count("exit"), 0);

    f.player->SetActive(true);
    h.Frame(kStep);
    EXPECT_EQ(f.zoneLog->Count("enter"), 2);

    // Destroying it ends the pair quietly as well.
    Destroy(f.player);
    for (int i = 0; i < 3; ++i) h.Frame(kStep);
    EXPECT_EQ(f.zoneLog->Count("exit"), 0);
    EXPECT_EQ(f.zoneLog->Count("stay"), 3);
}

TEST_F(ContactsTest, CallbackThatDestroysAndDisablesDuringDispatchIsSafe) {
    class Breaker : public Behaviour {
    public:
        void OnTriggerEnter(Collider& other) override {
            other.gameObject()->SetActive(false);
            DestroyImmediate(gameObject());
        }
    };
    SceneObject* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->AddComponent<Breaker>();
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 3; ++i) {
        balls.push_back(Ball("B" + std::to_string(i), {0.3f * i, 0, 0}));
        balls.back()->GetComponent<Rigidbody>()->useGravity = false;
    }
    h.Frame(kStep);
    h.Frame(kStep);
    EXPECT_FALSE(balls[0]->activeSelf());
    EXPECT_TRUE(balls[1]->activeSelf());  // the zone was gone before the next pair's call
}

}  // namespace

namespace {

class LayerCollisionTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    static constexpr int kCars = 8;

    // A body without gravity on `layer` sliding along +x at `speed`, with a contact log.
    SceneObject* Slider(const std::string& name, Vector3 at, int layer, float speed) {
        SceneObject* o = Ball(name, at);
        o->layer = layer;
        auto* rb = o->GetComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity({speed, 0, 0});
        o->AddComponent<ContactLog>();
        return o;
    }
};

TEST_F(LayerCollisionTest, IgnoredLayersPassThroughWhileOtherLayersStillMeet) {
    Physics::IgnoreLayerCollision(kCars, kCars);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kCars, kCars));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kCars, 0));
    SceneObject* a = Slider("A", {-2, 0, 0}, kCars, 5.0f);
    SceneObject* b = Slider("B", {2, 0, 0}, kCars, -5.0f);
    // A trigger on the default layer riding on A still meets B.
    SceneObject* zone = SceneObject::Create("Zone", a->transform());
    zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
    // A body on the default layer in B's way is hit as before.
    SceneObject* wall = Slider("Wall", {-3.5f, 0, 0}, 0, 0.0f);
    for (int i = 0; i < 60; ++i) h.Frame(kStep);

    auto* aLog = a->GetComponent<ContactLog>();
    EXPECT_EQ(aLog->Count("collide"), 0) << "solid contact between ignored layers";
    EXPECT_GE(aLog->Count("enter"), 1) << "the default-layer zone riding on A met B";
    EXPECT_GT(b->transform()->position().x, wall->transform()->position().x) << "B went through the wall";
    EXPECT_LT(b->transform()->position().x, a->transform()->position().x) << "A and B were pushed apart";
    EXPECT_GE(wall->GetComponent<ContactLog>()->Count("collide"), 1);
}

TEST_F(LayerCollisionTest, IgnoringEndsAnOverlapNowAndTakingItBackRestoresContacts) {
    SceneObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone->layer = kCars;
    auto* log = zone->AddComponent<ContactLog>();
    Slider("Car", {0, 0, 0}, kCars, 0.0f);
    for (int i = 0; i < 3; ++i) h.Frame(kStep);
    ASSERT_EQ(log->Count("enter"), 1);

    Physics::IgnoreLayerCollision(kCars, kCars);
    for (int i = 0; i < 3; ++i) h.Frame(kStep);
    EXPECT_EQ(log->Count("exit"), 1);
    const int stays = log->Count("stay");
    h.Frame(kStep);
    EXPECT_EQ(log->Count("stay"), stays);

    Physics::IgnoreLayerCollision(kCars, kCars, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kCars, kCars));
    // The pair is found again once the body moves.
    zone->transform()->SetPosition({0.1f, 0, 0});
    for (int i = 0; i < 3; ++i) h.Frame(kStep);
    EXPECT_EQ(log->Count("enter"), 2);
}

}  // namespace
