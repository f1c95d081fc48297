/*
 * Forwards each call unchanged to the object NavMeshSystem::Get() returns at that moment and hands
 * back its result, so this class keeps no state and the same query can answer differently after a
 * new build.
 */
#include "platform/engine/navigation/NavMesh.h"

#include "platform/engine/navigation/NavMeshSystem.h"

namespace engine {

bool NavMesh::Build() {
    return NavMeshSystem::Get().Build();
}
bool NavMesh::IsBuilt() {
    return NavMeshSystem::Get().built();
}
int NavMesh::tileCount() {
    return NavMeshSystem::Get().tileCount();
}
int NavMesh::polygonCount() {
    return NavMeshSystem::Get().polygonCount();
}

bool NavMesh::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) {
    return NavMeshSystem::Get().CalculatePath(source, target, path);
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) {
    return NavMeshSystem::Get().SamplePosition(point, hit, maxDistance);
}

}  // namespace engine
