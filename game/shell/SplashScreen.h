#pragma once
#include "platform/engine/Behaviour.h"

// The start-up scene's title card: opens the main menu (build index 1) after 5 s of game time.
class SplashScreen : public engine::Behaviour {
public:
    static constexpr float kDelaySeconds = 5.0f;

    void Start() override;
    void LoadScene();
};
