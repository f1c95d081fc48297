#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

// The components of type T in the loaded scenes, found by one scan and held until an object
// or a component is added anywhere: a per-frame lookup then costs a walk over the few it found,
// not over the whole world. Lists what FindObjectsOfType would, in the same order.
template <class T>
class FoundObjects {
public:
    // Calls `visit(T&)` on the active (and, for behaviours, enabled) ones in order until it
    // returns true; that one is returned, else null. Allocates nothing once found.
    template <class F>
    T* FirstWhere(F&& visit) {
        Refresh();
        for (const Ref<T>& r : held_)
            if (T* t = r.get(); t && Usable(*t) && visit(*t)) return t;
        return nullptr;
    }
    // The first active one, or null: what FindObjectOfType would return.
    T* First() {
        return FirstWhere([](T&) { return true; });
    }

private:
    static bool Usable(const T& t) {
        const SceneObject* o = t.gameObject();
        if (!o || o->isDestroyPending() || !o->activeInHierarchy()) return false;
        if constexpr (std::is_base_of_v<Behaviour, T>) return t.enabled();
        return true;
    }
    void Refresh() {
        const uint64_t now = CurrentWorld::ObjectsVersion();
        if (now == version_) return;
        version_ = now;
        held_.clear();
        for (auto& o : CurrentWorld::Objects()) {
            if (!o || (o->scene() && o->scene()->templates)) continue;
            for (auto& c : o->components())
                if (T* t = ComponentCast<T>(c.get())) held_.emplace_back(t);
        }
    }

    std::vector<Ref<T>> held_;
    uint64_t version_ = ~uint64_t{0};
};

}  // namespace engine
