/*
 * Builds a small driving course from boxes and lets a rickshaw drive it unaided, logging what it
 * touches. Zones and crates write their own log lines and then add to the tallies of the one
 * DemoReport, which they look up in the scene at each contact. The Planner asks the autopilot for
 * the route in Start(), after the builder has handed it the pilot. DemoReport polls the same pilot
 * every frame and prints the totals once it has arrived.
 */
#include "content/PhysicsDemo.h"

#include <cstdio>
#include <string>

#include "platform/engine.h"
#include "platform/engine/Tags.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/minimap.h"
#include "platform/vehicle.h"

namespace content {

namespace {

using engine::Collider;
using engine::Collision;
using engine::SceneObject;
using engine::Vector3;

// Scene time in seconds with two decimals, so 12.5 becomes "12.50"; the same format in every log
// line lets contacts be compared.
std::string Stamp() {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.2f", engine::Time::time());
    return buf;
}

// Tallies the contacts of the demo for the summary line.
class DemoReport : public engine::Behaviour {
public:
    int triggerEnters = 0;
    int triggerExits = 0;
    int collisions = 0;
    std::string checkpoints;
    bool done = false;
    // Stays empty until the builder has spawned the rickshaw; Update() does nothing before that.
    engine::Ref<vehicle::VehicleAutopilot> pilot;

    static DemoReport* Find() { return engine::FindObjectOfType<DemoReport>(); }

    // Polls for arrival rather than being told of it. The done flag is set before logging, so the
    // summary appears once even though the pilot may go on reporting that it has arrived.
    void Update() override {
        if (done || !pilot || !pilot->arrived()) return;
        done = true;
        // The builder puts the autopilot on the vehicle's own object, so the controller is found
        // beside it.
        auto* car = pilot->GetComponent<vehicle::VehicleController>();
        Vector3 p = car->transform()->position();
        char buf[160];
        std::snprintf(buf, sizeof(buf), "(%.1f, %.1f)", p.x, p.z);
        engine::Log::Info("physics-demo: arrived at " + std::string(buf) + " at t=" + Stamp() + " after " +
                          std::to_string(triggerEnters) + " trigger enters, " + std::to_string(triggerExits) +
                          " exits, " + std::to_string(collisions) + " collisions; checkpoints " +
                          checkpoints);
    }
};

// A checkpoint or finish zone: logs the player's vehicle entering and leaving it.
class DemoZone : public engine::Behaviour {
public:
    bool finish = false;

    void OnTriggerEnter(Collider& other) override {
        if (!other.CompareTag(engine::Tags::kPlayer)) return;
        engine::Log::Info("physics-demo: " + other.gameObject()->name + " entered " + gameObject()->name +
                          " at t=" + Stamp());
        // Without a report in the scene the contact is still logged, only not counted.
        if (DemoReport* r = DemoReport::Find()) {
            ++r->triggerEnters;
            // The comma goes in only between names, giving "Checkpoint 1,Checkpoint 2". The finish
            // zone is appended too, and a zone entered twice is listed twice.
            if (!r->checkpoints.empty()) r->checkpoints += ",";
            r->checkpoints += gameObject()->name;
        }
    }
    void OnTriggerExit(Collider& other) override {
        if (!other.CompareTag(engine::Tags::kPlayer)) return;
        engine::Log::Info("physics-demo: " + other.gameObject()->name + " left " + gameObject()->name +
                          " at t=" + Stamp());
        if (DemoReport* r = DemoReport::Find()) ++r->triggerExits;
    }
};

// A loose crate: logs what runs into it.
class DemoCrate : public engine::Behaviour {
public:
    void OnCollisionEnter(Collision& c) override {
        // Every road slab is named "Road", so a crate settling on the ground is not counted as a
        // hit. Renaming the slabs would break this filter.
        if (!c.gameObject() || c.gameObject()->name == "Road") return;
        char buf[48];
        // Metres per second to km/h: a relative speed of 5 m/s is logged as 18.0.
        std::snprintf(buf, sizeof(buf), "%.1f", c.relativeVelocity.magnitude() * 3.6f);
        engine::Log::Info("physics-demo: " + gameObject()->name + " hit by " + c.gameObject()->name + " at " +
                          buf + " km/h, t=" + Stamp());
        if (DemoReport* r = DemoReport::Find()) ++r->collisions;
    }
};

// Only x and z of the centre and size are used. The slab is always 1 m thick and centred at -0.5,
// which puts the driving surface at height 0.
void Slab(SceneObject* parent, Vector3 centre, Vector3 size, engine::Color colour) {
    auto* o = SceneObject::Create("Road", parent->transform());
    o->transform()->SetPosition({centre.x, -0.5f, centre.z});
    o->AddComponent<engine::BoxCollider>()->SetSize({size.x, 1, size.z});
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->size = {size.x, 1, size.z};
    r->color = colour;
}

// A trigger box with a thin glowing strip to show where it is. The strip is placed relative to the
// box centre: a box 2 m high at y 1 puts it at -0.97, so its middle lies 0.03 m above the road.
void Zone(const char* name, Vector3 at, Vector3 size, bool finish) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    o->AddComponent<DemoZone>()->finish = finish;
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->size = {size.x, 0.05f, size.z};
    r->center = {0, -size.y * 0.5f + 0.03f, 0};
    r->color = finish ? engine::Color{1, 1, 1, 0.8f} : engine::Color{0.2f, 0.8f, 1, 0.6f};
    r->emissive = true;
}

// A cube of 0.8 m, so a centre height of 0.4 stands it exactly on the road.
void Crate(const char* name, Vector3 at) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.8f, 0.8f});
    o->AddComponent<engine::Rigidbody>()->mass = 8;
    o->AddComponent<DemoCrate>();
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->size = {0.8f, 0.8f, 0.8f};
    r->color = {0.7f, 0.45f, 0.2f};
}

}  // namespace

void BuildPhysicsDemo(engine::Scene&) {
    // An L: 48 m north from the start, then 38 m east, roads 12 m wide; the finish 31 m east.
    auto* roads = SceneObject::Create("Roads");
    // The surface sits on the parent of both slabs. The agent radius keeps the planned route about
    // 1 m in from the road edges.
    roads->AddComponent<engine::NavMeshSurface>()->settings.agentRadius = 1.0f;
    const engine::Color asphalt{0.25f, 0.25f, 0.27f};
    // Covers z -6 to 48, and the next slab x -6 to 38 at z 36 to 48; they overlap in the bend, so
    // the ground has no gap there.
    Slab(roads, {0, 0, 21}, {12, 1, 54}, asphalt);
    Slab(roads, {16, 0, 42}, {44, 1, 12}, asphalt);

    auto* sun = SceneObject::Create("Sun");
    sun->transform()->SetRotation(engine::Quaternion::Euler(50, -30, 0));
    sun->AddComponent<engine::Light>();

    // The zones are as wide as the 12 m road, so the rickshaw cannot pass beside one.
    Zone("Checkpoint 1", {0, 1, 8}, {12, 2, 2}, false);
    Zone("Checkpoint 2", {0, 1, 26}, {12, 2, 2}, false);
    Zone("Checkpoint 3", {20, 1, 42}, {2, 2, 12}, false);
    Zone("Finish", {29, 1, 42}, {4, 2, 12}, true);
    // On the line the route takes to the bend, so that the rickshaw runs into them.
    Crate("Crate A", {2.1f, 0.4f, 16});
    Crate("Crate B", {2.8f, 0.4f, 21});

    auto* report = SceneObject::Create("Report")->AddComponent<DemoReport>();
    vehicle::VehicleController* car =
        vehicle::Spawn(0, {0, 0, 0}, engine::Quaternion::identity(), true, true, true);
    car->gameObject()->name = "Rickshaw";
    auto* pilot = car->gameObject()->AddComponent<vehicle::VehicleAutopilot>();
    pilot->cruiseKmh = 40;
    pilot->turnKmh = 16;
    // The target is at x 31 and the finish zone begins at x 27, so a stop 3 m short, at x 28, is
    // already inside the zone.
    pilot->arriveRadius = 3.0f;
    report->pilot = pilot;

    // Plans once the scene has loaded and its navigation mesh is built.
    class Planner : public engine::Behaviour {
    public:
        engine::Ref<vehicle::VehicleAutopilot> pilot;
        // Plans and then reads the route back from the pilot to log its corners. An incomplete
        // plan is still listed, marked "(partial)".
        void Start() override {
            if (!pilot) return;
            bool complete = pilot->DriveTo({31, 0, 42});
            std::string corners;
            for (const Vector3& c : pilot->route) {
                char buf[48];
                std::snprintf(buf, sizeof(buf), " (%.1f, %.1f)", c.x, c.z);
                corners += buf;
            }
            engine::Log::Info(std::string("physics-demo: route of ") + std::to_string(pilot->route.size()) +
                              " legs planned" + (complete ? "" : " (partial)") + ":" + corners);
        }
    };
    // The pilot is assigned after the component is added, which is early enough because Start()
    // runs later than this builder.
    SceneObject::Create("Planner")->AddComponent<Planner>()->pilot = pilot;

    auto* cam = SceneObject::Create("VehicleCamera");
    cam->transform()->SetPosition({0, 3, -6});
    cam->AddComponent<engine::Camera>();
    cam->AddComponent<vehicle::VehicleCamera>();
    auto* hud = SceneObject::Create("Minimap");
    hud->AddComponent<minimap::Minimap>()->SetTarget(car->gameObject());
    engine::Log::Info("physics-demo: built");
}

}  // namespace content
