/*
 * Gives the physics tests one-call scene objects and turns contact callbacks into text that can be
 * counted or dated. ContactLog's callbacks pass through Note, which stamps the physics step count,
 * and Count and StepsOf read the same strings back by prefix. StaticBox makes a collider without a
 * body, Ball makes one with a Rigidbody, and kStep is the frame length to advance them by.
 */
#pragma once
// Small scene builders and a contact recorder shared by the physics tests.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

namespace physics_test {

// Records every contact callback as "kind:otherName@step".
class ContactLog : public engine::Behaviour {
public:
    std::vector<std::string> events;
    std::vector<engine::Collision> collisions;

    void OnTriggerEnter(engine::Collider& o) override { Note("enter", o); }
    void OnTriggerStay(engine::Collider& o) override { Note("stay", o); }
    void OnTriggerExit(engine::Collider& o) override { Note("exit", o); }
    void OnCollisionEnter(engine::Collision& c) override {
        Note("collide", *c.collider);
        // Stored by value, so a test can look at the contact after the callback has returned.
        collisions.push_back(c);
    }

    int Count(const std::string& kind) const {
        int n = 0;
        // The colon belongs to the match, and rfind from position 0 can match only at the start,
        // so a kind word inside an object's name is not counted.
        for (auto& e : events)
            if (e.rfind(kind + ":", 0) == 0) ++n;
        return n;
    }
    std::vector<int64_t> StepsOf(const std::string& kind) const {
        std::vector<int64_t> out;
        // For "enter:Zone@12" the text after the first '@' gives 12, so a recorded object's name
        // must not contain '@'.
        for (auto& e : events)
            if (e.rfind(kind + ":", 0) == 0) out.push_back(std::stoll(e.substr(e.find('@') + 1)));
        return out;
    }

private:
    void Note(const char* kind, engine::Collider& other) {
        events.push_back(std::string(kind) + ":" + other.gameObject()->name + "@" +
                         std::to_string(engine::PhysicsSystem::Get().stepCount()));
    }
};

inline engine::SceneObject* StaticBox(const std::string& name, engine::Vector3 pos, engine::Vector3 size,
                                      bool trigger = false) {
    auto* o = engine::SceneObject::Create(name);
    o->transform()->SetPosition(pos);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return o;
}

inline engine::SceneObject* Ball(const std::string& name, engine::Vector3 pos, float mass = 1.0f,
                                 float radius = 0.5f) {
    auto* o = engine::SceneObject::Create(name);
    o->transform()->SetPosition(pos);
    o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    o->AddComponent<engine::Rigidbody>()->mass = mass;
    return o;
}

// One frame of exactly one physics step.
inline constexpr double kStep = 0.02;

}  // namespace physics_test
