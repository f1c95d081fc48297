/*
 * Throws particles from a fixed set of child objects. Build creates the children inactive, Awake
 * collects them into slots, Emit restarts a slot, and Update ages, moves and hides the live ones.
 * Bursts and the travel stream both go through Emit, so they compete for the same slots. Build has
 * to come before Awake: a pool whose Awake finds no children emits nothing.
 */
#include "platform/engine/ParticlePool.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {

void ParticlePool::Build() {
    for (int i = 0; i < capacity; ++i) {
        SceneObject* p = SceneObject::Create(kParticleName, transform());
        auto* r = p->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->color = color;
        r->emissive = emissive;
        r->castShadows = false;
        p->SetActive(false);
    }
}

void ParticlePool::Awake() {
    // Found among the children rather than kept from Build, so that an instantiated copy of
    // the emitter drives its own particles.
    particles_.clear();
    for (Transform* child : transform()->children())
        if (auto* r = child->gameObject()->GetComponent<MeshRenderer>();
            r && child->gameObject()->name == kParticleName) {
            Particle p;
            p.object = child->gameObject();
            p.renderer = r;
            particles_.push_back(p);
        }
    if (particles_.empty()) Log::Warning("ParticlePool on '" + gameObject()->name + "': no particles built");
    hasLast_ = false;
}

// Scales the generator's integer to 0..1, then stretches it to -1..1. The generator's seed is
// fixed, so a new pool repeats the same directions.
float ParticlePool::Unit() {
    return static_cast<float>(random_() - random_.min()) / static_cast<float>(random_.max() - random_.min()) *
               2.0f -
           1.0f;
}

void ParticlePool::Emit(Vector3 at) {
    if (particles_.empty()) return;
    Particle* slot = &particles_[0];
    for (Particle& p : particles_) {
        if (!p.live) {
            slot = &p;
            break;
        }
        // Reached for live slots only. When no slot is idle the scan ends on the greatest age:
        // ages 0.1, 0.5 and 0.3 give the second slot.
        if (p.age > slot->age) slot = &p;
    }
    Vector3 dir{Unit(), Unit(), Unit()};
    // A draw this close to zero has no usable direction, so it is not normalized and the particle
    // moves almost by drift alone.
    if (dir.sqrMagnitude() > 1e-6f) dir = dir.normalized();
    slot->position = at;
    slot->velocity = drift + dir * speed;
    slot->age = 0.0f;
    slot->live = true;
    slot->object->transform()->SetPosition(at);
    slot->object->transform()->SetLocalScale({size, size, size});
    // Fading lowers the renderer's alpha, so a reused slot needs the full colour back.
    slot->renderer->color = color;
    slot->object->SetActive(true);
    ++emitted_;
}

void ParticlePool::Burst(int count) {
    Burst(transform()->position(), count);
}

void ParticlePool::Burst(Vector3 at, int count) {
    for (int i = 0; i < count; ++i) Emit(at);
}

int ParticlePool::live() const {
    return static_cast<int>(
        std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.live; }));
}

void ParticlePool::Update() {
    const float dt = Time::deltaTime();
    const Vector3 here = transform()->position();
    // The first Update after Awake only records the position, since there is no earlier one to
    // measure from.
    if (hasLast_ && dt > 0.0f && perMetre > 0.0f) {
        const float travelled = Vector3::Distance(here, lastPosition_);
        if (emitting && travelled / dt >= minSpeed) {
            // With perMetre 2, a move of 0.8 adds 1.6: one particle now and 0.6 carried over.
            owed_ += travelled * perMetre;
            // Spread along the way travelled this frame; never more than the pool holds.
            const int n = std::min(static_cast<int>(owed_), pooled());
            for (int i = 0; i < n; ++i) Emit(lastPosition_ + (here - lastPosition_) * ((i + 1.0f) / n));
            // Drops the whole part even when the pool capped n, so a long jump leaves no backlog
            // for later frames.
            owed_ -= static_cast<float>(static_cast<int>(owed_));
        } else {
            owed_ = 0.0f;
        }
    }
    lastPosition_ = here;
    hasLast_ = true;

    // The floor keeps the division by life below valid for a zero or negative lifetime.
    const float life = std::max(lifetime, 1e-3f);
    for (Particle& p : particles_) {
        if (!p.live) continue;
        p.age += dt;
        if (p.age >= life) {
            p.live = false;
            p.object->SetActive(false);
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
        const float t01 = p.age / life;
        const float s = size * (1.0f + (endScale - 1.0f) * t01);
        // Falls faster than the size: at half life the alpha is 0.5 * 0.75 = 0.375 of the start.
        if (fade) p.renderer->color.a = color.a * (1.0f - t01) * (1.0f - t01 * 0.5f);
        Transform* t = p.object->transform();
        t->SetPosition(p.position);
        t->SetLocalScale({s, s, s});
    }
}

}  // namespace engine
