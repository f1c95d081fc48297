/*
 * Lets callers copy, destroy and find scene objects without naming a world: each call goes to the
 * one CurrentWorld gives at that moment. The searches scan the whole object list in its order,
 * comparing names or tags.
 */
#include "platform/engine/ObjectApi.h"

#include "platform/engine/World.h"

namespace engine {

SceneObject* Instantiate(const SceneObject& original, Transform* parent) {
    return CurrentWorld::Get().Instantiate(original, parent);
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent) {
    // Place the copy before it wakes, so that Awake sees its final pose.
    World& w = CurrentWorld::Get();
    w.BeginDeferAwake();
    SceneObject* copy = w.Instantiate(original, parent);
    copy->transform()->SetPosition(position);
    copy->transform()->SetRotation(rotation);
    // Ends the deferral begun above; the two calls must stay paired around the placement.
    w.EndDeferAwake();
    return copy;
}

void Destroy(SceneObject* object, float delay) {
    CurrentWorld::Get().Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    CurrentWorld::Get().Destroy(component, delay);
}
void DestroyImmediate(SceneObject* object) {
    CurrentWorld::Get().DestroyImmediate(object);
}
void DontDestroyOnLoad(SceneObject* object) {
    CurrentWorld::Get().DontDestroyOnLoad(object);
}

namespace {
bool Searchable(const SceneObject& o) {
    // An object with no scene still qualifies; only one whose scene holds templates is left out,
    // along with dying and inactive objects.
    return !o.isDestroyPending() && !(o.scene() && o.scene()->templates) && o.activeInHierarchy();
}
}  // namespace

SceneObject* FindObject(std::string_view name) {
    for (auto& o : CurrentWorld::Objects())
        if (o && Searchable(*o) && o->name == name) return o.get();
    return nullptr;
}

std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (auto& o : CurrentWorld::Objects())
        if (o && Searchable(*o) && o->tag == tag) out.push_back(o.get());
    // The pointers are borrowed from the world's list, and no match gives an empty vector.
    return out;
}

}  // namespace engine
