#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/navigation/NavMeshPath.h"

namespace engine {
class NavMeshAgent;
}

// Route guidance: picks the registered destination nearest to the player's vehicle every frame
// and, every refreshInterval seconds of game time, lays a trail of stretched arrows along the
// navigation-mesh path from the vehicle to it. The arrows are a fixed pool made at start and
// only moved, scaled, shown and hidden afterwards.
class Vexa_PathFinding : public engine::Behaviour {
public:
    // The route finder destinations register with: the first created while no live one exists.
    static inline engine::Ref<Vexa_PathFinding> instance;

    // Set in the scene.
    bool active = false;                     // when clear the component does nothing at all
    engine::Ref<engine::SceneObject> arrow;  // template, one unit long along its forward axis
    int32_t totalArrowsLenth = 20;
    float refreshInterval = 0.5f;
    bool debug = false;                                        // also draws the path as a red line
    std::vector<engine::Ref<engine::Transform>> destinations;  // registration order; duplicates allowed

    // Runtime.
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> currentDestination;
    int32_t totalWayPoints = 0;
    engine::Ref<engine::NavMeshAgent> Agent;
    engine::NavMeshPath navMeshPath;
    std::vector<engine::Ref<engine::SceneObject>> arrowList;
    float waitIntervalTime = 0.0f;
    engine::Vector3 shortestDistaceToDes;

    // Beyond the length of this offset (about 1732.05) no destination is ever chosen.
    static constexpr engine::Vector3 kFarthestOffset{1000.0f, 1000.0f, 1000.0f};

    void Awake() override;
    void Start() override;
    void Update() override;

    void AddDestination(engine::Transform* destination);
    void RemoveDestination(engine::Transform* destination);

private:
    void FindNearestDestination();
    void Refresh();
    engine::Ref<engine::SceneObject> arrowsRoot_;  // "WayPointsArrows"
};
