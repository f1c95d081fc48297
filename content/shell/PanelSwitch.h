#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class SceneObject;
}

// Shows and hides one object from a control (opening and closing a panel).
class PanelSwitch : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> target;

    void Show();
    void Hide();
};
