/*
 * Guides the player with arrows along a navigation path. Start moves this object to the vehicle
 * and builds a hidden arrow pool; each Update then picks the nearest destination and, when the
 * interval has passed, Refresh asks the agent for a path and lays the pool along its corners.
 * Destinations come and go through AddDestination and RemoveDestination, which share the list with
 * the search.
 */
#include "game/career/Vexa_PathFinding.h"

#include <algorithm>

#include "platform/engine/LineRenderer.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/vehicle.h"

void Vexa_PathFinding::Awake() {
    if (!instance) instance = this;
}

void Vexa_PathFinding::Start() {
    if (!active) return;
    // Set by the scene; a missing one is named once here.
    Required(arrow, "arrow");
    player = vehicle::ActivePlayerVehicle()->transform();
    Agent = GetComponent<engine::NavMeshAgent>();
    // The agent stays off while its object is moved, so it is switched on again already standing
    // at the vehicle.
    Agent->SetEnabled(false);
    transform()->SetPosition(player->position());
    navMeshPath = Agent->path();

    // A negative count is raised to 0, since converting it to size_t would ask for an enormous
    // list.
    arrowList.assign(static_cast<size_t>(std::max(totalArrowsLenth, 0)), {});
    arrowsRoot_ = engine::SceneObject::Create("WayPointsArrows");
    waitIntervalTime = 0.0f;
    for (auto& slot : arrowList) {
        engine::SceneObject* a = engine::Instantiate(*arrow);
        a->SetActive(false);
        a->transform()->SetParent(arrowsRoot_->transform());
        slot = a;
    }
    if (debug) {
        engine::LineRenderer* line = arrowsRoot_->AddComponent<engine::LineRenderer>();
        line->color = engine::Color::red();
    }
    Agent->SetEnabled(true);
}

void Vexa_PathFinding::Update() {
    if (!active) return;
    FindNearestDestination();
    // The search runs first so that a refresh uses this frame's choice. The test is strict: with
    // an interval of 0.5 and frames of 0.25 s, the timer reads 0, 0.25, 0.5 and then 0.75, so the
    // fourth frame refreshes.
    if (waitIntervalTime > refreshInterval && currentDestination) Refresh();
    waitIntervalTime += engine::Time::deltaTime();
}

void Vexa_PathFinding::FindNearestDestination() {
    shortestDistaceToDes = kFarthestOffset;
    const engine::Vector3 from = player->position();
    for (auto& d : destinations) {
        if (!d) continue;  // destroyed without leaving the list
        const engine::Vector3 offset = from - d->position();
        // On equal distances the earlier registered destination wins, because only a strictly
        // shorter offset replaces it.
        if (offset.magnitude() < shortestDistaceToDes.magnitude()) {
            shortestDistaceToDes = offset;
            currentDestination = d;
        }
    }
}

void Vexa_PathFinding::Refresh() {
    waitIntervalTime = 0.0f;
    transform()->SetPosition(player->position());
    Agent->SetDestination(currentDestination->position());
    navMeshPath = Agent->path();
    const std::vector<engine::Vector3>& corners = navMeshPath.corners;
    totalWayPoints = static_cast<int32_t>(corners.size());
    // Leaving before the arrows are hidden keeps the previous trail on show when the path has no
    // corners.
    if (corners.empty()) return;

    for (auto& a : arrowList) a->SetActive(false);
    // Each arrow covers one segment, so 4 corners use 3 arrows. With a pool of 20, a path of 30
    // corners shows only its first 20 segments, those nearest the start.
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
        if (i >= arrowList.size()) break;
        engine::SceneObject* a = arrowList[i].get();
        const engine::Vector3 from = corners[i];
        const engine::Vector3 to = corners[i + 1];
        a->transform()->SetPosition(from);
        a->transform()->LookAt(to);
        // Stretching only the forward axis makes the arrow span its segment: corners 7 units apart
        // give a z scale of 7.
        a->transform()->SetLocalScale({1.0f, 1.0f, engine::Vector3::Distance(from, to)});
        a->SetActive(true);
    }
    if (debug) {
        if (auto* line = arrowsRoot_ ? arrowsRoot_->GetComponent<engine::LineRenderer>() : nullptr) {
            line->SetPositionCount(static_cast<int>(corners.size()));
            for (size_t i = 0; i < corners.size(); ++i) line->SetPosition(static_cast<int>(i), corners[i]);
        }
    }
}

void Vexa_PathFinding::AddDestination(engine::Transform* destination) {
    destinations.emplace_back(destination);
}

// Removes one entry per call, so a destination registered twice stays listed once. The current
// choice is cleared in either case, which stops Refresh until the search picks again.
void Vexa_PathFinding::RemoveDestination(engine::Transform* destination) {
    auto it = std::find_if(destinations.begin(), destinations.end(),
                           [&](const engine::Ref<engine::Transform>& d) { return d.get() == destination; });
    if (it != destinations.end()) destinations.erase(it);
    if (currentDestination.get() == destination) currentDestination.reset();
}
