/*
 * Deactivates the whole object that carries the component, not just the component.
 */
#include "game/career/HideObjects.h"

#include "platform/engine/SceneObject.h"

void HideObjects::HideThis() {
    gameObject()->SetActive(false);
}
