/*
 * Carries velocity, force and sleep requests to a Bullet body, or holds them in pending_ while
 * there is none. state_ links the component to its BodyState. Velocity calls need only a body, in
 * the world or not; forces, moves and sleep go through Live(), which also requires the body to be
 * in the world. Forces are thus queued before the body is created, dropped while an existing body
 * is out of the world, and applied at once otherwise.
 */
#include "platform/engine/physics/Rigidbody.h"

#include <algorithm>

#include "platform/engine/Transform.h"
#include "platform/engine/physics/PhysicsDetail.h"
#include "platform/engine/physics/PhysicsSystem.h"

namespace engine {

using namespace physics_detail;

namespace {
// Gives null both for a missing body and for one out of the world; callers that treat these
// differently test state_->body as well.
btRigidBody* Live(BodyState* s) {
    return s && s->inWorld ? s->body.get() : nullptr;
}
}  // namespace

Rigidbody::Rigidbody() {
    PhysicsSystem::Get().Track(*this);
}

// state_ and pending_ start at their defaults, so two components never share a BodyState. The copy
// has to be tracked here because the default constructor does not run for it.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints) {
    PhysicsSystem::Get().Track(*this);
}

Rigidbody::~Rigidbody() {
    // The BodyState is not deleted here; clearing its back pointer keeps it from referring to a
    // destroyed component.
    if (state_) state_->rb = nullptr;
}

Vector3 Rigidbody::velocity() const {
    if (state_ && state_->body) return FromBt(state_->body->getLinearVelocity());
    return pending_.velocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (state_ && state_->body) {
        state_->body->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so a non-zero velocity must wake it. Setting zero
        // leaves a resting body asleep.
        if (v.sqrMagnitude() > 0) state_->body->activate(true);
    } else {
        pending_.velocity = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (state_ && state_->body) return FromBt(state_->body->getAngularVelocity());
    return pending_.angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (state_ && state_->body) {
        state_->body->setAngularVelocity(ToBt(w));
        if (w.sqrMagnitude() > 0) state_->body->activate(true);
    } else {
        pending_.angularVelocity = w;
    }
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* body = Live(state_);
    if (!body) {
        if (state_ && state_->body) return;  // out of the simulation while inactive
        switch (mode) {
            case ForceMode::Force:
                pending_.force += f;
                break;
            case ForceMode::Acceleration:
                // Multiplying by the mass cancels the later division by it: mass 2 and
                // acceleration 3 queue a force of 6, and 6 * dt / 2 = 3 * dt. The floor keeps a
                // zero or negative mass from cancelling or reversing the force.
                pending_.force += f * std::max(1e-7f, mass);
                break;
            case ForceMode::Impulse:
                pending_.impulse += f;
                break;
            case ForceMode::VelocityChange:
                pending_.velocity += f;
                break;
        }
        return;
    }
    body->activate(true);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(ToBt(f * std::max(1e-7f, mass)));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            // setLinearVelocity does not apply the linear factor as Bullet's force and impulse
            // calls do, so the change is masked here: with factor (1, 0, 1), a change of (2, 5, 0)
            // adds (2, 0, 0).
            body->setLinearVelocity(body->getLinearVelocity() + ToBt(f) * body->getLinearFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 point, ForceMode mode) {
    btRigidBody* body = Live(state_);
    if (isKinematic || !body) {
        // With no live body there is no centre of mass to measure from, so the point is dropped
        // and the force adds no spin. For a kinematic body AddForce returns at once.
        AddForce(f, mode);
        return;
    }
    body->activate(true);
    // Bullet wants the lever arm from the centre of mass in world axes, not the world point: point
    // (3, 0, 0) with the centre at (1, 0, 0) gives (2, 0, 0).
    btVector3 rel = ToBt(point) - body->getCenterOfMassPosition();
    const float m = std::max(1e-7f, mass);
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            body->applyForce(ToBt(f * m), rel);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            // An impulse of f * m changes the linear velocity by f whatever the mass; the lever
            // arm adds spin on top.
            body->applyImpulse(ToBt(f * m), rel);
            break;
    }
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* body = Live(state_);
    if (!body) {
        if (state_ && state_->body) return;
        if (mode == ForceMode::Force) pending_.torque += t;
        if (mode == ForceMode::Impulse) pending_.angularImpulse += t;
        if (mode == ForceMode::VelocityChange) pending_.angularVelocity += t;
        if (mode == ForceMode::Acceleration && state_) state_->angularAcceleration += t;
        return;
    }
    body->activate(true);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(ToBt(t));
            break;
        case ForceMode::Acceleration:
            // Stays an acceleration on the BodyState: turning it into a torque takes the inertia,
            // not just the mass as in AddForce.
            state_->angularAcceleration += t;
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + ToBt(t) * body->getAngularFactor());
            break;
    }
}

// For a live body this only records a target, and a later call before it is used replaces it.
// Otherwise the transform changes immediately.
void Rigidbody::MovePosition(Vector3 p) {
    if (Live(state_))
        state_->movePosition = p;
    else
        transform()->SetPosition(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (Live(state_))
        state_->moveRotation = q.normalized();
    else
        transform()->SetRotation(q);
}

// Marks the mass data stale, and syncs at once if the body is live. Before a BodyState exists
// there is nothing to recompute.
void Rigidbody::ResetInertiaTensor() {
    if (!state_) return;
    state_->massDirty = true;
    if (Live(state_)) PhysicsSystem::Get().Sync();
}

void Rigidbody::Sleep() {
    btRigidBody* body = Live(state_);
    if (!body) {
        pending_.sleep = true;
        return;
    }
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet ignores this state change on a body whose deactivation is disabled; such a body is
    // stopped but stays awake.
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Cleared even without a live body, so that a Sleep() queued earlier is cancelled.
    pending_.sleep = false;
    if (btRigidBody* body = Live(state_)) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = Live(state_);
    if (!body) return pending_.sleep;
    return body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
