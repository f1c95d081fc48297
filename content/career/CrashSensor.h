#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace content::career {

class CrashFeedback;

// On the player's vehicle: reports each solid contact that it strikes head-on or from the side
// fast enough. Ground contacts (a landing, the wheels' own surface) have an upright normal and
// are no crash.
class CrashSensor : public engine::Behaviour {
public:
    engine::Ref<CrashFeedback> feedback;

    void OnCollisionEnter(engine::Collision& collision) override;
};

}  // namespace content::career
