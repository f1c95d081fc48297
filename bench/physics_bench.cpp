// One physics step of a busy level: 200 static boxes, 30 dynamic bodies driven along the road
// and 40 trigger zones with listeners. Baseline: the same shapes in a bare Bullet world stepped
// directly (no components, no sync, no contact dispatch), timed in the same run; goal: the
// engine's step within 1.15 times the bare one.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Shared by the engine level and the bare one, so both hold the same shapes. The floor counts as
// one of the kStatic boxes, which is why both loops over the small ones stop at kStatic - 1.
constexpr int kStatic = 200, kDynamic = 30, kTriggers = 40;

// Rows of 20 boxes along x, 10 m apart, with 20 m between rows. Box 45 is column 5 of row 2, so it
// stands at x = 5 * 10 - 100 = -50 and z = 2 * 20 - 100 = -60.
Vector3 StaticPos(int i) {
    return {static_cast<float>((i % 20) * 10 - 100), 1.0f, static_cast<float>((i / 20) * 20 - 100)};
}
// The x values end in 5 while the static boxes stand on multiples of 10, so each car drives along
// z between two columns of boxes and never hits one. Height 0.6 equals the sphere's radius and
// half the box car's height, which rests both on the floor's top at y = 0.
Vector3 DynamicPos(int i) {
    return {static_cast<float>((i % 10) * 10 - 45), 0.6f, static_cast<float>((i / 10) * 20 - 95)};
}
// Uses the same ten x values as the cars, so the zones lie in their lanes. The four rows are at z
// = -80, -40, 0 and 40, and a car enters and leaves each of them on every lap.
Vector3 TriggerPos(int i) {
    return {static_cast<float>((i % 10) * 10 - 45), 1.0f, static_cast<float>((i / 10) * 40 - 80)};
}

// Gives the trigger dispatch a small, realistic listener: a tag comparison per callback. The enter
// and exit results go through DoNotOptimize so the comparison is not dropped; the stay result is
// kept in the counter.
class Zone : public Behaviour {
public:
    // Grows by one for each stay callback from a "Player" collider, and is summed over all zones
    // once the timed loop is done.
    int stays = 0;
    void OnTriggerEnter(Collider& c) override { benchmark::DoNotOptimize(c.CompareTag("Player")); }
    void OnTriggerStay(Collider& c) override { stays += c.CompareTag("Player") ? 1 : 0; }
    void OnTriggerExit(Collider& c) override { benchmark::DoNotOptimize(c.CompareTag("Player")); }
};

// Drives its body forward by its transform each step, as traffic cars do, wrapping around.
class Driver : public Behaviour {
public:
    void FixedUpdate() override {
        Vector3 p = transform()->position() + Vector3{0, 0, 0.3f};
        // Subtracting the full 200 m lap keeps the overshoot: 100.1 becomes -99.9, so the spacing
        // between cars in a lane survives the wrap.
        if (p.z > 100) p.z -= 200;
        transform()->SetPosition(p);
    }
};

// Needs a live Harness, made before the call. Positions and sizes must stay in step with
// BareLevel, or the ratio compares two different scenes.
void BuildLevel() {
    auto* floor = SceneObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    for (int i = 0; i < kStatic - 1; ++i) {
        auto* o = SceneObject::Create("Static");
        o->transform()->SetPosition(StaticPos(i));
        o->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    }
    for (int i = 0; i < kDynamic; ++i) {
        auto* o = SceneObject::Create("Car");
        o->tag = "Player";
        o->transform()->SetPosition(DynamicPos(i));
        // Odd cars are boxes and even ones spheres, 15 of each, so both kinds of contact shape are
        // in the load. BareLevel makes the same choice.
        if (i % 2)
            o->AddComponent<BoxCollider>()->SetSize({1.8f, 1.2f, 4});
        else
            o->AddComponent<SphereCollider>()->SetRadius(0.6f);
        o->AddComponent<Rigidbody>()->mass = 800;
        o->AddComponent<Driver>();
    }
    for (int i = 0; i < kTriggers; ++i) {
        auto* o = SceneObject::Create("Zone");
        o->transform()->SetPosition(TriggerPos(i));
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({6, 2, 6});
        box->SetIsTrigger(true);
        o->AddComponent<Zone>();
    }
}

// The same level in a bare Bullet world: the cars moved and stepped directly.
class BareLevel {
public:
    // Bullet's boxes take half extents, so each number here is half of the one in BuildLevel: the
    // 400 x 1 x 400 floor becomes (200, 0.5, 200), and a 1.8 x 1.2 x 4 car (0.9, 0.6, 2).
    BareLevel() {
        world_.setGravity(btVector3(0, -9.81f, 0));
        Add(new btBoxShape(btVector3(200, 0.5f, 200)), {0, -0.5f, 0}, 0, false);
        for (int i = 0; i < kStatic - 1; ++i) Add(new btBoxShape(btVector3(1, 1, 1)), StaticPos(i), 0, false);
        for (int i = 0; i < kDynamic; ++i) {
            btCollisionShape* s =
                i % 2 ? static_cast<btCollisionShape*>(new btBoxShape(btVector3(0.9f, 0.6f, 2)))
                      : new btSphereShape(0.6f);
            // The downcast holds only because a mass above 0 makes Add create a btRigidBody.
            cars_.push_back(static_cast<btRigidBody*>(Add(s, DynamicPos(i), 800, false)));
        }
        for (int i = 0; i < kTriggers; ++i) Add(new btBoxShape(btVector3(3, 1, 3)), TriggerPos(i), 0, true);
        // The same 50 settling steps that the engine level gets before its timing starts.
        for (int i = 0; i < 50; ++i) Step();
    }
    ~BareLevel() {
        // The world holds plain pointers, and objects_ is destroyed before world_, so everything
        // must be taken out first. Counting down keeps the index valid while the array shrinks.
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
    }

    // Does by hand what Driver does in the engine: 0.3 m per 0.02 s step, which is 15 m/s, with
    // the same wrap at z = 100.
    void Step() {
        for (btRigidBody* b : cars_) {
            btTransform t = b->getWorldTransform();
            btVector3 p = t.getOrigin() + btVector3(0, 0, 0.3f);
            if (p.z() > 100) p.setZ(p.z() - 200);
            t.setOrigin(p);
            b->setWorldTransform(t);
            // Writing a transform does not wake a body, and a sleeping one would be left out of
            // the step, making the baseline look cheaper than it is.
            b->activate(true);
        }
        // With 0 as the maximum of substeps, Bullet advances by exactly the time given, in one
        // step. No remainder is carried over, so each call costs one full simulation step.
        world_.stepSimulation(0.02f, 0, 0.02f);
    }

private:
    // Takes ownership of the shape and of the object it creates; the returned pointer is only
    // borrowed. A mass above 0 gives a dynamic rigid body, and 0 a plain static collision object.
    // The trigger flag counts only for the latter.
    btCollisionObject* Add(btCollisionShape* s, Vector3 p, float mass, bool trigger) {
        shapes_.emplace_back(s);
        btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        if (mass > 0) {
            btVector3 inertia;
            s->calculateLocalInertia(mass, inertia);
            auto* body = new btRigidBody(mass, nullptr, s, inertia);
            body->setWorldTransform(t);
            world_.addRigidBody(body);
            objects_.emplace_back(body);
        } else {
            auto* o = new btCollisionObject();
            o->setCollisionShape(s);
            o->setWorldTransform(t);
            // Overlaps with a trigger are still detected, but the solver does not push the bodies
            // apart.
            if (trigger)
                o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world_.addCollisionObject(o);
            objects_.emplace_back(o);
        }
        return objects_.back().get();
    }

    // Declaration order matters, as members are destroyed in reverse: the objects go before the
    // shapes they use, and the world before the solver, broadphase, dispatcher and configuration
    // it was given.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    // Borrowed pointers into objects_, kept so that Step can reach the moving bodies without a
    // search.
    std::vector<btRigidBody*> cars_;
};

double Seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Reports the engine's step against the bare Bullet step. The two take turns in batches of
// steps (each batch keeps its own caches warm), so that both see the same machine load.
void BM_PhysicsStep_EngineLevel(benchmark::State& state) {
    constexpr int kBatch = 32;
    BareLevel bare;
    engine::testing::Harness h;
    BuildLevel();
    for (int i = 0; i < 50; ++i) h.Frame(0.02);  // settle
    double engineSeconds = 0, bareSeconds = 0;
    // Each pass counts as kBatch iterations, so state.iterations() is the number of steps and not
    // of batches.
    while (state.KeepRunningBatch(kBatch)) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) World::Get().Frame(0.02);
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) bare.Step();
        const auto t2 = std::chrono::steady_clock::now();
        engineSeconds += Seconds(t0, t1);
        bareSeconds += Seconds(t1, t2);
        // Only the engine's share is reported as the benchmark's time. It covers the whole batch;
        // the library adds these times up and divides by the iteration count, giving the time of
        // one step.
        state.SetIterationTime(Seconds(t0, t1));
    }
    state.counters["objects"] = PhysicsSystem::Get().simulatedObjectCount();
    int stays = 0;
    for (Zone* z : FindObjectsOfType<Zone>()) stays += z->stays;
    state.counters["stays_per_step"] =
        benchmark::Counter(static_cast<double>(stays), benchmark::Counter::kAvgIterations);
    state.counters["bullet_us"] = bareSeconds * 1e6 / static_cast<double>(state.iterations());
    // Both sums cover the same number of steps, so they can be divided directly: 1.15 means the
    // engine takes 15% longer than bare Bullet.
    state.counters["ratio_to_bullet"] = engineSeconds / bareSeconds;
}
BENCHMARK(BM_PhysicsStep_EngineLevel)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The level is built and settled before the loop, so only the steps are timed.
void BM_PhysicsStep_BareBulletBaseline(benchmark::State& state) {
    BareLevel level;
    for (auto _ : state) level.Step();
}
BENCHMARK(BM_PhysicsStep_BareBulletBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
