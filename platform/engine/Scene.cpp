/*
 * Finds a scene's roots by scanning the world's whole object list, skipping empty entries and
 * objects that have a parent.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> roots;
    for (auto& o : CurrentWorld::Objects())
        if (o && o->scene() == this && !o->transform()->parent()) roots.push_back(o.get());
    return roots;
}

}  // namespace engine
