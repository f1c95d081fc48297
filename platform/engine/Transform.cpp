/*
 * Keeps each object's pose relative to its parent and works out world values on demand by walking
 * up the parent chain, with nothing cached. World setters convert to local values first, then
 * count the change and, on watched transforms, tell physics. Parent and child links are plain
 * pointers kept in step on both sides by attaching, detaching and destruction.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsSystem.h"

namespace engine {

// Links, version and physics flags keep their defaults, so the copy starts without parent or
// children and unwatched.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() {
    DetachFromParent();
    // Children outlive their parent here as roots; clearing the pointer keeps them from following
    // a dead one. Their local pose then reads as their world pose.
    for (Transform* c : children_) c->parent_ = nullptr;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing
    // keeps rounding errors from building up over repeated turns.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Touch();
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset. Unrotated, with scale 2 and position (5, 0, 0), the point
    // (1, 0, 0) becomes (7, 0, 0) before the parent's turn.
    Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse, so the outermost ancestor comes off first.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    // An axis scaled to 0 has no inverse; it gives 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Refusing itself and its descendants keeps the hierarchy free of loops, which would make the
    // walks up the parents endless.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this))) return;
    // World pose and activity must be read before detaching, as both can depend on the old parent.
    Vector3 p = position();
    Quaternion r = rotation();
    bool wasActive = gameObject() && gameObject()->activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // The new ancestors must be watched too, or moving them would go unreported. The climb stops
    // at the first watched one, since those above it are already marked.
    if (physicsWatched_)
        for (Transform* a = parent_; a && !a->physicsWatched_; a = a->parent_) a->physicsWatched_ = true;
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(r);
    }
    // Needed even when the local pose is kept, because a new parent can still move the object in
    // the world.
    Touch();
    if (gameObject()) gameObject()->OnParentChanged(wasActive);
}

Transform* Transform::Find(std::string_view path) const {
    std::string_view head = path, rest;
    if (auto slash = path.find('/'); slash != std::string_view::npos) {
        head = path.substr(0, slash);
        rest = path.substr(slash + 1);
    }
    for (Transform* c : children_) {
        if (c->gameObject() && c->gameObject()->name == head) {
            if (rest.empty()) return c;
            // If the rest of the path isn't found here, the search goes on to later siblings of
            // the same name.
            if (Transform* t = c->Find(rest)) return t;
        }
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.insert(s.begin(), this);
}

void Transform::ReportChange() {
    if (!physicsWatched_ || physicsReported_) return;
    // Set before the call, so further writes stay silent until the flag is cleared.
    physicsReported_ = true;
    PhysicsSystem::Get().TransformChanged(*this);
}

uint64_t Transform::version() const {
    uint64_t v = 0;
    // Counters only grow, so with the same ancestors a write to any of them changes the sum: 3 + 5
    // = 8 becomes 9.
    for (const Transform* t = this; t; t = t->parent_) v += t->localVersion_;
    return v;
}

}  // namespace engine
