#pragma once
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Text;
}

// The level countdown. Its object stays inactive until the controller's StartTimer; from its
// first activation it counts the level's time limit down every frame on the game clock, also
// below zero, turns red in the last 10 s and shows the failure panel once the time is up. A
// delivered passenger ends the count (Stop), and it holds while a panel that asks the player
// to read is up, so that neither the win nor the reading costs time.
class againTimer : public engine::Behaviour {
public:
    engine::Ref<engine::Text> timerText;
    // Set in the scene: the count holds while one of these is shown.
    std::vector<engine::Ref<engine::SceneObject>> holdWhileShown;

    float time = 0.0f;  // remaining seconds
    bool once = false;  // the last-10-seconds warning was given
    std::string minutes, seconds;
    bool stopped = false;  // the level was won: the count ends where it is

    void Start() override;
    void Update() override;

    void Stop();
    bool Held() const;

    void Indicate();  // text red
    void White();     // text white

    // "m:s" with m = whole minutes (truncated toward zero) and s = the remainder of seconds
    // rounded to a whole number: 125.7 reads "2:6", 59.6 reads "0:60", -3.4 reads "0:-3".
    static std::string MinutesPart(float seconds);
    static std::string SecondsPart(float seconds);
};
