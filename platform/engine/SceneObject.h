#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;
class World;

// A scene object: name, tag, active flag, a Transform and components. Owned by the World.
class SceneObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // Creates an object in the scene being built, else in the active scene; under `parent` if
    // given (and then in the parent's scene).
    static SceneObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    SceneObject(const SceneObject&);  // only through Instantiate
    ~SceneObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    World* world() const { return world_; }  // the world that made it

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent, outside the templates: a flag kept by SetActive, re-parenting
    // and scene moves, so the many per-frame checks never walk the hierarchy.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T>
    T* AddComponent() {
        // A type that does not derive from Component is refused at compile time.
        static_assert(std::is_base_of_v<Component, T>);
        if constexpr (std::is_base_of_v<Transform, T>) {
            auto t = std::make_unique<T>();
            T* raw = t.get();
            // The id is stamped while the concrete type is still known; from the next call on, the
            // object is held through a base pointer.
            raw->typeId_ = ComponentTypeId<T>();
            ReplaceTransform(std::move(t), &CloneOf<T>);
            return raw;
        } else {
            auto c = std::make_unique<T>();
            T* raw = c.get();
            raw->typeId_ = ComponentTypeId<T>();
            // A component that is not a Behaviour gets an empty mask of moments.
            uint32_t moments = 0;
            if constexpr (std::is_base_of_v<Behaviour, T>) moments = MomentsOf<T>();
            Attach(std::move(c), &CloneOf<T>, moments);
            return raw;
        }
    }

    template <class T>
    T* GetComponent() const {
        // An exact request for Transform skips the list; a type derived from Transform still goes
        // through the casts below.
        if constexpr (std::is_same_v<T, Transform>) {
            return transform_;
        } else {
            for (auto& c : components_)
                if (T* t = ComponentCast<T>(c.get())) return t;
            return nullptr;
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // The active test is repeated for every object visited, so without includeInactive an
        // inactive object ends the search of its whole branch.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        // Depth first, the object itself before its children: if A has children B and D, and B has
        // child C, the order is A, B, C, D.
        for (Transform* c : transform_->children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        // The search starts at this object, not at its parent, and takes no account of active
        // flags.
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool isDestroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Transform;
    friend class Behaviour;
    SceneObject();

    template <class T>
    static std::unique_ptr<Component> CloneOf(const Component& c) {
        // The cast is unchecked, so a cloner may only be given a component of the T it was made
        // for. A T that cannot be copied still compiles here and yields null, which the caller has
        // to expect.
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(c));
        } else {
            return nullptr;
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // Same order and same pruning as GetComponentInChildren, but all matches go into one
        // shared vector instead of stopping at the first.
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
        for (Transform* c : transform_->children())
            c->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> c, Component::Cloner cloner, uint32_t moments);
    void ReplaceTransform(std::unique_ptr<Transform> t, Component::Cloner cloner);
    void OnParentChanged(bool wasActiveInHierarchy);
    // Recomputes the cached flag of this object and, where it changed, of its descendants.
    void RefreshActiveInHierarchy();
    void RemoveComponent(Component* c);

    std::vector<std::unique_ptr<Component>> components_;  // components_[0] is the transform
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    World* world_ = nullptr;  // the world that made it, which its lifecycle calls go to
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
};

// Defined here because the bodies need the complete SceneObject. A component without an owner
// finds nothing.
template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_ ? owner_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace engine
