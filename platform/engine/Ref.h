#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/engine/ObjectTable.h"

namespace engine {

// Weak, generation-checked reference to a scene object or component: reads as null once the
// target is destroyed. Copying a Ref while a tree is cloned points the copy inside the clone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    Ref(const Ref& other) : id_(Remapped(other.id_)) {}
    Ref& operator=(const Ref& other) {
        id_ = other.id_;
        return *this;
    }

    T* get() const {
        Object* o = ObjectTable::Get().Resolve(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { id_ = {}; }

    ObjectId id() const { return id_; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    static ObjectId Remapped(ObjectId id) {
        if (CloneMap* map = CloneMap::Current()) {
            if (const ObjectId* copy = map->Find(id)) return *copy;
        }
        return id;
    }
    ObjectId id_;
};

}  // namespace engine
