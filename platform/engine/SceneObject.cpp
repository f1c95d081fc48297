/*
 * Builds scene objects and keeps their component list, transform links and cached active flag
 * consistent. Slot 0 of the list holds the transform from construction on, and replacing or
 * removing components preserves that. SetActive and OnParentChanged both recompute the flag down
 * the hierarchy first, then tell the world about this object only if its own effective state
 * flipped.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

SceneObject::SceneObject() {
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    t->cloner_ = &CloneOf<Transform>;
    t->typeId_ = ComponentTypeId<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// Copies the plain fields only: the new object starts with no components, not even a transform,
// and with null scene_ and world_, so these must be filled in before other methods are used.
SceneObject::SceneObject(const SceneObject& other)
    : Object(other), name(other.name), tag(other.tag), layer(other.layer), activeSelf_(other.activeSelf_) {}

SceneObject::~SceneObject() {
    // Components go in reverse order; the transform (first) last.
    while (!components_.empty()) components_.pop_back();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return CurrentWorld::Get().CreateObject(std::move(name), parent);
}

void SceneObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_->parent();
    const SceneObject* above = parent ? parent->gameObject() : nullptr;
    // A root has no parent flag to consult, so it counts as active unless its scene holds
    // templates.
    const bool now = activeSelf_ && (above ? above->activeInHierarchy_ : !(scene_ && scene_->templates));
    // Descendants depend on this object only through its flag, so an unchanged flag ends the walk
    // here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    transform_->ReportChange();
    for (Transform* c : transform_->children())
        if (SceneObject* child = c->gameObject()) child->RefreshActiveInHierarchy();
}

void SceneObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    bool was = activeInHierarchy_;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy_;
    // Under an inactive parent, SetActive(true) changes activeSelf_ but leaves the effective flag
    // false, so the world hears nothing.
    if (was == now) return;
    if (now)
        world_->OnActivated(*this);
    else
        world_->OnDeactivated(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> c, Component::Cloner cloner, uint32_t moments) {
    c->owner_ = this;
    c->cloner_ = cloner;
    // Set before the world is told, so the behaviour is complete when OnComponentAttached receives
    // it.
    if (auto* b = ComponentCast<Behaviour>(c.get())) b->moments_ = moments;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_->OnComponentAttached(*this, *raw);
}

void SceneObject::ReplaceTransform(std::unique_ptr<Transform> t, Component::Cloner cloner) {
    Transform* old = transform_;
    t->owner_ = this;
    t->cloner_ = cloner;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    t->children_ = old->children_;
    // Swapping the pointer in place keeps the object's position among its siblings.
    if (t->parent_) std::replace(t->parent_->children_.begin(), t->parent_->children_.end(), old, t.get());
    for (Transform* c : t->children_) c->parent_ = t.get();
    old->parent_ = nullptr;
    old->children_.clear();
    // The colliders below see a new chain of versions.
    t->physicsWatched_ = old->physicsWatched_;
    t->ReportChange();
    transform_ = t.get();
    // This assignment destroys the old transform, so its links and transform_ have to be moved
    // over before it.
    components_[0] = std::move(t);
}

void SceneObject::OnParentChanged(bool wasActive) {
    RefreshActiveInHierarchy();
    bool now = activeInHierarchy_;
    if (wasActive == now) return;
    if (now)
        world_->OnActivated(*this);
    else
        world_->OnDeactivated(*this);
}

void SceneObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    // The transform in slot 0 is never erased, and a pointer that isn't in the list is ignored.
    if (it != components_.end() && it != components_.begin()) components_.erase(it);
}

}  // namespace engine
