#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// The settings panel's way back to the ad network's privacy options: `button` shows while the
// panel is open and the consent state says the options are required; a press opens the form.
class PrivacyOptionsEntry : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> button;  // set in the scene

    void Start() override;
    void OnEnable() override;
    void Open();  // bound to the button
};
