/*
 * Keeps the camera behind a vehicle and looking at a point one metre above its origin. Each
 * LateUpdate yields to an enabled ShowroomOrbit, otherwise picks the vehicle, eases towards a
 * place behind it and passes the eased position through Unblocked. Its own last position is the
 * only state the easing uses.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/CameraObstacle.h"
#include "platform/vehicle/ShowroomOrbit.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Vehicles.h"

namespace vehicle {

ShowroomOrbit* VehicleCamera::showroomOrbit() const {
    return GetComponent<ShowroomOrbit>();
}

VehicleController* VehicleCamera::followed() const {
    if (VehicleController* t = target.get()) return t;
    return ActivePlayerVehicle();
}

engine::Vector3 VehicleCamera::Unblocked(engine::Vector3 pivot, engine::Vector3 wanted,
                                         const VehicleController* own) const {
    const engine::Vector3 offset = wanted - pivot;
    const float length = offset.magnitude();
    // Also keeps the division below away from a zero length.
    if (length <= nearest) return wanted;
    const engine::Vector3 direction = offset / length;
    float allowed = length;
    // The ray starts inside the vehicle: its own colliders are stepped over.
    float from = 0;
    for (int step = 0; step < 8 && from < allowed; ++step) {
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(pivot + direction * from, direction, hit, allowed - from,
                                      engine::QueryTriggerInteraction::Ignore))
            break;
        const engine::Transform* t = hit.transform();
        // The child test catches colliders of the vehicle for which the hit reports no rigidbody,
        // or another one.
        const bool ownPart = own && ((hit.rigidbody() && hit.rigidbody() == own->rigidbody()) ||
                                     (t && t->IsChildOf(*own->transform())));
        if (!ownPart) {
            // The hit distance counts from the shifted start: after an own part at 0.7 the ray
            // restarts at 0.75, and a wall 3.0 further on allows 3.75 - 0.4 = 3.35.
            allowed = from + hit.distance - clearance;
            break;
        }
        from += hit.distance + 0.05f;
    }
    float entry = 0;
    // Searches only the length the colliders have left over.
    if (CameraObstacles::Get().FirstEntry(pivot, direction, allowed, entry)) allowed = entry - clearance;
    if (allowed >= length) return wanted;
    return pivot + direction * std::max(nearest, allowed);
}

void VehicleCamera::LateUpdate() {
    if (ShowroomOrbit* orbit = showroomOrbit(); orbit && orbit->isActiveAndEnabled()) return;
    VehicleController* v = followed();
    if (!v || !v->gameObject()->activeInHierarchy()) return;
    engine::Transform* t = v->transform();
    // Points along the nose, flattened so that slopes do not lift or dip the camera; the
    // subtraction below puts the camera behind. A nose pointing straight up or down leaves no
    // heading, hence the fixed fallback.
    engine::Vector3 back = t->forward();
    back.y = 0;
    back = back.sqrMagnitude() > 1e-6f ? back.normalized() : engine::Vector3::forward();
    engine::Vector3 wanted = t->position() - back * distance + engine::Vector3{0, height, 0};
    // Exponential easing closes the same share per second at any frame rate: at rate 6 and 1/60 s,
    // k is about 0.095.
    const float k = 1.0f - std::exp(-followRate * std::max(0.0f, engine::Time::deltaTime()));
    const engine::Vector3 pivot = t->position() + engine::Vector3{0, 1.0f, 0};
    // Blocking is applied after the easing, so pulling in is immediate, while moving back out
    // starts from the pulled-in position and is eased.
    transform()->SetPosition(Unblocked(pivot, engine::Vector3::Lerp(transform()->position(), wanted, k), v));
    transform()->LookAt(pivot);
}

}  // namespace vehicle
