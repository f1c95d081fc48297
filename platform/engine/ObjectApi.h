#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

// Copies `original` and its children, component by component; references inside the copied
// tree point at the copies. The copy gets Awake/OnEnable once it is complete.
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& component, Vector3 position, Quaternion rotation, Transform* parent = nullptr) {
    SceneObject* copy = Instantiate(*component.gameObject(), position, rotation, parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

// Takes effect at the end of the frame (or after `delay` seconds of game time).
void Destroy(SceneObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
void DestroyImmediate(SceneObject* object);
void DontDestroyOnLoad(SceneObject* object);

// Searches the loaded scenes in creation order; active objects only unless asked.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (auto& o : CurrentWorld::Objects()) {
        if (!o || o->isDestroyPending() || (o->scene() && o->scene()->templates)) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* t = o->template GetComponent<T>()) {
            if constexpr (std::is_base_of_v<Behaviour, T>)
                if (!includeInactive && !t->enabled()) continue;
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (auto& o : CurrentWorld::Objects()) {
        if (!o || o->isDestroyPending() || (o->scene() && o->scene()->templates)) continue;
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (T* t : o->template GetComponents<T>()) {
            if constexpr (std::is_base_of_v<Behaviour, T>)
                if (!includeInactive && !t->enabled()) continue;
            out.push_back(t);
        }
    }
    return out;
}

SceneObject* FindObject(std::string_view name);  // active objects by name
std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);

}  // namespace engine
