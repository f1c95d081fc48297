/*
 * Keeps an object's components and tells the World when the object's effective active state
 * changes. The transform is the first component for the object's whole life, and transform_ is a
 * plain pointer to it, so the two must change together. Effective state depends on the ancestors
 * as well, so changes compare activeInHierarchy before and after.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

// The transform is wired up by hand instead of through Attach, so the World is not notified of it.
SceneObject::SceneObject() {
    auto t = std::make_unique<Transform>();
    t->owner_ = this;
    t->cloner_ = &CloneOf<Transform>;
    t->typeId_ = ComponentTypeId<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// Copies the plain fields only; components, the transform and the scene are not taken over from
// the other object.
SceneObject::SceneObject(const SceneObject& other)
    : Object(other), name(other.name), tag(other.tag), layer(other.layer), activeSelf_(other.activeSelf_) {}

SceneObject::~SceneObject() {
    // Components go in reverse order; the transform (first) last.
    while (!components_.empty()) components_.pop_back();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateObject(std::move(name), parent);
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o;
         o = o->transform_->parent() ? o->transform_->parent()->gameObject() : nullptr) {
        if (!o->activeSelf_) return false;
        // At the root the scene decides: objects in the template scene count as inactive even when
        // their own flag is set.
        if (!o->transform_->parent()) return !(o->scene_ && o->scene_->templates);
    }
    return true;
}

void SceneObject::SetActive(bool value) {
    if (value == activeSelf_) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    bool now = activeInHierarchy();
    // Switching on a child under an inactive parent changes only its flag, with no call to the
    // World.
    if (was == now) return;
    if (now)
        World::Get().OnActivated(*this);
    else
        World::Get().OnDeactivated(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> c, Component::Cloner cloner, uint32_t moments) {
    c->owner_ = this;
    c->cloner_ = cloner;
    if (auto* b = ComponentCast<Behaviour>(c.get())) b->moments_ = moments;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // Comes last, so the World sees a component that already has its owner and its place in the
    // list.
    World::Get().OnComponentAttached(*this, *raw);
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
    // Swapped in place, so the object keeps its position among its siblings.
    if (t->parent_) std::replace(t->parent_->children_.begin(), t->parent_->children_.end(), old, t.get());
    for (Transform* c : t->children_) c->parent_ = t.get();
    // The old transform is cut off from its relatives before the last line destroys it; pointers
    // to it held elsewhere end there.
    old->parent_ = nullptr;
    old->children_.clear();
    transform_ = t.get();
    components_[0] = std::move(t);
}

// The caller must read activeInHierarchy before changing the parent and pass it in, as the old
// state can't be recovered afterwards.
void SceneObject::OnParentChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (wasActive == now) return;
    if (now)
        World::Get().OnActivated(*this);
    else
        World::Get().OnDeactivated(*this);
}

void SceneObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    // Erasing destroys the component. The transform in first place is refused, and an unknown
    // pointer is ignored.
    if (it != components_.end() && it != components_.begin()) components_.erase(it);
}

}  // namespace engine
