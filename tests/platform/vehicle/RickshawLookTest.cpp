// The rickshaw as a player sees it: its parts where they belong, wheels that roll with the
// ground speed, a front wheel and handlebar that steer, a body that rolls in turns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/vehicle.h"
#include "tests/support/Harness.h"

using namespace engine;
using vehicle::VehicleController;

namespace {

// Signed angle from `a` to `b` about `axis`, degrees.
float AngleAbout(Vector3 a, Vector3 b, Vector3 axis) {
    a = (a - axis * Vector3::Dot(a, axis)).normalized();
    b = (b - axis * Vector3::Dot(b, axis)).normalized();
    return std::atan2(Vector3::Dot(Vector3::Cross(a, b), axis), Vector3::Dot(a, b)) * Mathf::Rad2Deg;
}

std::vector<MeshRenderer*> PartsNamed(Transform* root, const std::string& name) {
    std::vector<MeshRenderer*> out;
    for (MeshRenderer* r : root->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        if (r->gameObject()->name == name) out.push_back(r);
    return out;
}

class RickshawLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* ground = SceneObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({600, 1, 600});
    }
    VehicleController* SpawnSettled(int index = 0) {
        VehicleController* v = vehicle::Spawn(index, {}, Quaternion::identity(), true, true, true);
        h.Advance(1.0);
        return v;
    }
    engine::testing::Harness h;
};

TEST_F(RickshawLookTest, EveryTemplateHasTheRickshawsPartsWhereTheyBelong) {
    for (int i = 0; i < vehicle::TemplateCount(); ++i) {
        VehicleController* v =
            vehicle::Spawn(i, {i * 10.0f, 0, 0}, Quaternion::identity(), false, false, false);
        const vehicle::VehicleModel& model = vehicle::Catalogue()[i];
        SCOPED_TRACE(model.name);
        Transform* root = v->transform();
        auto local = [&](Transform* t) { return root->InverseTransformPoint(t->position()); };

        // One steered wheel ahead, two driven ones behind, either side.
        ASSERT_EQ(v->wheels.size(), 3u);
        EXPECT_TRUE(v->wheels[0].steered && !v->wheels[0].driven);
        EXPECT_GT(local(v->wheels[0].visual.get()).z, 0.5f);
        EXPECT_NEAR(local(v->wheels[0].visual.get()).x, 0.0f, 1e-4f);
        for (int w : {1, 2}) {
            EXPECT_TRUE(!v->wheels[w].steered && v->wheels[w].driven);
            EXPECT_LT(local(v->wheels[w].visual.get()).z, -0.5f);
        }
        EXPECT_LT(local(v->wheels[1].visual.get()).x * local(v->wheels[2].visual.get()).x, 0.0f);
        EXPECT_TRUE(v->wheels[0].fork && v->body && v->handlebar);

        // The driver at the handlebar ahead of the bench, both under the canopy with head room.
        Transform* seat = root->Find("Body/DriverSeat");
        Transform* bench = root->Find("Body/Seats");
        ASSERT_TRUE(seat && bench);
        EXPECT_GT(local(v->handlebar.get()).z, local(seat).z + 0.2f);
        EXPECT_GT(local(seat).z, local(bench).z + 0.5f);
        auto canopies = PartsNamed(root, "Canopy");
        ASSERT_EQ(canopies.size(), 1u);
        MeshRenderer* canopy = canopies[0];
        EXPECT_EQ(canopy->mesh, PrimitiveMesh::Arch);  // curved, not a slab
        EXPECT_EQ(canopy->color, model.canopy);
        const Vector3 c = local(canopy->transform());
        for (Transform* place : {seat, bench}) {
            EXPECT_GT(c.y - canopy->size.y / 2, local(place).y + 0.25f) << place->gameObject()->name;
            EXPECT_LT(std::fabs(local(place).z - c.z), canopy->size.z / 2) << place->gameObject()->name;
        }
        // Thin pillars hold it up; nothing else closes the sides at head height.
        for (MeshRenderer* r : root->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
            const Vector3 p = local(r->transform());
            const bool atSide = std::fabs(p.x) + r->size.x / 2 > 0.6f && std::fabs(p.x) < 0.8f;
            const bool headHeight = std::fabs(p.y - (local(bench).y + 0.55f)) < r->size.y / 2;
            if (atSide && headHeight && r->mesh == PrimitiveMesh::Box) {
                EXPECT_LT(std::min(r->size.x, r->size.z), 0.06f) << r->gameObject()->name;
            }
        }
        EXPECT_EQ(PartsNamed(root, "Pillar").size(), 6u);

        // Lights: the headlight ahead of the driver, two red tail lights behind the bench.
        auto head = PartsNamed(root, "Headlight");
        ASSERT_EQ(head.size(), 1u);
        EXPECT_TRUE(head[0]->emissive);
        EXPECT_GT(local(head[0]->transform()).z, local(v->handlebar.get()).z);
        auto tails = PartsNamed(root, "TailLight");
        ASSERT_EQ(tails.size(), 2u);
        for (MeshRenderer* t : tails) {
            EXPECT_TRUE(t->emissive);
            EXPECT_GT(t->color.r, 3 * t->color.g);
            EXPECT_LT(local(t->transform()).z, local(bench).z - 0.3f);
        }
        EXPECT_EQ(PartsNamed(root, "Tub")[0]->color, model.body);
    }
}

TEST_F(RickshawLookTest, FrontWheelForkAndHandlebarSteerWhileTheRearWheelsStayStraight) {
    VehicleController* v = SpawnSettled();
    for (float steer : {1.0f, -1.0f}) {
        SCOPED_TRACE(steer);
        v->input = {0.3f, 0, steer, false};
        h.Advance(0.6);
        const float angle = v->steerAngle();
        ASSERT_GT(std::fabs(angle), 10.0f);
        EXPECT_EQ(angle > 0, steer > 0);
        Transform* body = v->transform();
        // A wheel's axle is its local x, whatever its spin.
        auto yawOf = [&](Transform* t) { return AngleAbout(body->right(), t->right(), body->up()); };
        EXPECT_NEAR(yawOf(v->wheels[0].visual.get()), angle, 2.0f);
        EXPECT_NEAR(yawOf(v->wheels[0].fork.get()), angle, 2.0f);
        for (int w : {1, 2}) EXPECT_NEAR(yawOf(v->wheels[w].visual.get()), 0.0f, 1.0f);
        EXPECT_NEAR(AngleAbout(v->body->forward(), v->handlebar->forward(), v->body->up()), angle, 0.5f);
        // The fork does not spin with the wheel.
        EXPECT_GT(Vector3::Dot(v->wheels[0].fork->up(), body->up()), 0.99f);
    }
}

TEST_F(RickshawLookTest, WheelsTurnByTheDistanceTheyRoll) {
    VehicleController* v = SpawnSettled();
    struct Case {
        float throttle;
        double seconds;
    };
    for (Case c : {Case{0.0f, 1.0}, Case{0.3f, 1.5}, Case{1.0f, 2.5}}) {
        SCOPED_TRACE(c.throttle);
        v->input = {c.throttle, 0, 0, false};
        h.Advance(c.seconds);
        // The rear wheel's turn about its axle, frame by frame, against the ground covered.
        Transform* wheel = v->wheels[1].visual.get();
        float turned = 0, rolled = 0;
        Vector3 up = v->transform()->InverseTransformDirection(wheel->up());
        Vector3 at = v->transform()->position();
        for (int f = 0; f < 30; ++f) {
            h.Frame(1.0 / 60.0);
            const Vector3 nowUp = v->transform()->InverseTransformDirection(wheel->up());
            turned += AngleAbout(up, nowUp, Vector3::right());
            rolled += Vector3::Dot(v->transform()->position() - at, v->transform()->forward());
            up = nowUp;
            at = v->transform()->position();
        }
        const float expected = rolled / v->wheels[1].radius * Mathf::Rad2Deg;
        EXPECT_NEAR(std::fabs(turned), std::fabs(expected), 3.0f + 0.1f * std::fabs(expected))
            << "rolled " << rolled << " m";
        if (c.throttle == 0) {
            EXPECT_LT(std::fabs(turned), 3.0f);  // standing still
        }
    }
}

TEST_F(RickshawLookTest, BodyRollsOutOfATurnAFewDegreesAndSettlesOnTheStraight) {
    VehicleController* v = SpawnSettled();
    v->input = {1, 0, 0, false};
    h.Advance(3.0);
    EXPECT_NEAR(v->bodyRoll(), 0.0f, 0.2f);
    for (float steer : {0.6f, -0.6f}) {
        SCOPED_TRACE(steer);
        v->input = {0.6f, 0, steer, false};
        h.Advance(1.0);
        // Turning right it leans left (its up tilts to -x), and the other way round.
        const Vector3 up = v->transform()->InverseTransformDirection(v->body->up());
        EXPECT_GT(std::fabs(v->bodyRoll()), 1.0f);
        EXPECT_LE(std::fabs(v->bodyRoll()), v->maxBodyRoll + 1e-3f);
        EXPECT_EQ(up.x<0, steer> 0) << up.x;
    }
    v->input = {0.6f, 0, 0, false};
    h.Advance(2.0);
    EXPECT_NEAR(v->bodyRoll(), 0.0f, 0.3f);
}

// A vehicle its game code moves (the endless runner): the roller turns its wheels by the way
// it goes, and steers the fork towards a sideways move.
TEST_F(RickshawLookTest, RollerTurnsWheelsByTravelAndSteersTowardsASidewaysMove) {
    SceneObject* cart = SceneObject::Create("Cart");
    const vehicle::RickshawLook look =
        vehicle::RickshawLook::Build(*cart->transform(), vehicle::Catalogue()[0], true);
    auto* roller = cart->AddComponent<vehicle::WheelRoller>();
    roller->wheels = {look.frontWheel, look.rearWheels[0], look.rearWheels[1]};
    roller->fork = look.fork;
    h.Frame();
    struct Step {
        Vector3 move;
        float spin;     // degrees expected after the move
        int steerSign;  // of the fork after a few frames of it
    };
    const float perMetre = Mathf::Rad2Deg / roller->radius;
    const Step steps[] = {
        {{0, 0, 0.5f}, 0.5f * perMetre, 0},
        {{0.2f, 0, 0.5f}, 1.0f * perMetre, 1},
        {{-0.2f, 0, 0.5f}, 1.5f * perMetre, -1},
        {{0, 0, -0.5f}, 1.0f * perMetre, 0},
    };
    for (const Step& s : steps) {
        for (int f = 0; f < 10; ++f) {
            cart->transform()->SetPosition(cart->transform()->position() + s.move * 0.1f);
            h.Frame();
        }
        EXPECT_NEAR(roller->spin(), Mathf::Repeat(s.spin, 360.0f), 0.01f);
        EXPECT_NEAR(
            Quaternion::Angle(look.rearWheels[0]->localRotation(), Quaternion::Euler(roller->spin(), 0, 0)),
            0.0f, 0.1f);
        if (s.steerSign == 0) {
            EXPECT_NEAR(roller->steer(), 0.0f, 2.0f);
        } else {
            EXPECT_GT(roller->steer() * s.steerSign, 10.0f);
        }
        EXPECT_NEAR(AngleAbout(Vector3::forward(), look.fork->forward(), Vector3::up()), roller->steer(),
                    0.5f);
    }
}

}  // namespace
