#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Object.h"
#include "platform/engine/TypeId.h"

namespace engine {

class SceneObject;
class Transform;

// Something attached to one scene object; destroyed with it.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other), typeId_(other.typeId_) {}
    ~Component() override = default;

    SceneObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Copy of this component for Instantiate; filled in by AddComponent<T>.
    std::unique_ptr<Component> Clone() const { return cloner_(*this); }

    // Id of the type AddComponent<T> created (0 if made some other way).
    TypeId typeId() const { return typeId_; }

private:
    friend class SceneObject;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    TypeId typeId_ = 0;
};

template <class T>
TypeId ComponentTypeId() {
    return TypeIdOf<T, Component>();
}

namespace detail {
inline constexpr TypeId kKindTableSize = 1024;
// Whether a component whose concrete type has id i is a T: 0 not asked yet, 1 yes, 2 no. Type
// relations never change while the program runs, so each answer is learned once.
template <class T>
inline std::atomic<uint8_t> gIsKindOf[kKindTableSize];
}  // namespace detail

// dynamic_cast<T*> for components, answered from the component's type id: an exact type is one
// compare, a base class one table load after the first component of that concrete type.
template <class T>
T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        const TypeId id = c->typeId();
        if (id == ComponentTypeId<T>()) return static_cast<T*>(c);
        if constexpr (std::is_final_v<T>)
            if (id != 0) return nullptr;
        if (id == 0 || id >= detail::kKindTableSize) return dynamic_cast<T*>(c);
        std::atomic<uint8_t>& kind = detail::gIsKindOf<T>[id];
        uint8_t k = kind.load(std::memory_order_relaxed);
        if (k == 0) {
            k = dynamic_cast<T*>(c) ? 1 : 2;
            kind.store(k, std::memory_order_relaxed);
        }
        return k == 1 ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);  // an interface beside Component
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
