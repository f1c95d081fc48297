/*
 * Finds a scene's parentless objects by scanning every object in the world, so the cost grows with
 * the whole world.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace engine {

std::vector<SceneObject*> Scene::GetRootGameObjects() const {
    std::vector<SceneObject*> roots;
    for (auto& o : World::Get().objects())
        if (o && o->scene() == this && !o->transform()->parent()) roots.push_back(o.get());
    return roots;
}

}  // namespace engine
