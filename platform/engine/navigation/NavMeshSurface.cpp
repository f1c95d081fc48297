#include "platform/engine/navigation/NavMeshSurface.h"

#include "platform/engine/navigation/NavMeshSystem.h"

namespace engine {

// Surfaces register so that the system exists, and is told, when their scene finishes loading.
NavMeshSurface::NavMeshSurface() {
    NavMeshSystem::Get().Track(*this);
}

NavMeshSurface::NavMeshSurface(const NavMeshSurface& other)
    : Component(other),
      collectObjects(other.collectObjects),
      useGeometry(other.useGeometry),
      settings(other.settings),
      enabled_(other.enabled_) {
    NavMeshSystem::Get().Track(*this);
}

}  // namespace engine
