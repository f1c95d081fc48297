/*
 * Turns the table a little each frame, then swings the shown vehicle around the table's axis by
 * the same rotation, so that the two stay aligned.
 */
#include "content/shell/Turntable.h"

#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/vehicle.h"

void Turntable::Update() {
    // At 15 degrees per second, a 0.02 s frame gives a step of 0.3 degrees.
    const float step = degreesPerSecond * engine::Time::unscaledDeltaTime();
    if (step == 0) return;
    const engine::Quaternion turn = engine::Quaternion::Euler(0, step, 0);
    engine::Transform* table = transform();
    table->SetRotation(turn * table->rotation());

    vehicle::VehicleController* shown = vehicle::ActivePlayerVehicle();
    if (!shown || shown->canControl || !shown->gameObject()->activeInHierarchy()) return;
    engine::Transform* v = shown->transform();
    engine::Vector3 offset = v->position() - table->position();
    // Height is left out of the range check and put back unchanged below.
    offset.y = 0;
    if (offset.sqrMagnitude() > radius * radius) return;
    // Moving a body by hand teleports it; at a standstill on its brakes it keeps standing.
    v->SetPositionAndRotation(
        table->position() + turn * offset + engine::Vector3{0, v->position().y - table->position().y, 0},
        turn * v->rotation());
}
