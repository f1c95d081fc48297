#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

namespace engine {

class SceneObject;
class Transform;

// Something attached to one scene object; destroyed with it.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    SceneObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Copy of this component for Instantiate; filled in by AddComponent<T>.
    std::unique_ptr<Component> Clone() const { return cloner_(*this); }

private:
    friend class SceneObject;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
};

}  // namespace engine
