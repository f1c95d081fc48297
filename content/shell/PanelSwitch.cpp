/*
 * Switches the target object on or off, and does nothing without a target.
 */
#include "content/shell/PanelSwitch.h"

#include "platform/engine/SceneObject.h"

void PanelSwitch::Show() {
    if (target) target->SetActive(true);
}

void PanelSwitch::Hide() {
    if (target) target->SetActive(false);
}
