/*
 * Enabling the object schedules its destruction, so an instance is shown once.
 */
#include "game/endless/DestroyBravo.h"

#include "platform/engine/ObjectApi.h"

void DestroyBravo::OnEnable() {
    engine::Destroy(gameObject(), kLifetime);
}
