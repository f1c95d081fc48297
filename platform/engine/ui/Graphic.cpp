/*
 * Registers the graphic with the UISystem while it is enabled; rectTransform() returns null if the
 * object's transform is not a RectTransform.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UISystem.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Graphic::OnEnable() {
    CurrentWorld::System<UISystem>().Register(this);
}

void Graphic::OnDisable() {
    if (UISystem* ui = CurrentWorld::FindSystem<UISystem>()) ui->Unregister(this);
}

}  // namespace engine
