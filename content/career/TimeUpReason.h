#pragma once
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}

namespace content::career {

// The failure panel's reason line: before the pickup the passenger gave up waiting; once the
// passenger is on board the time ran out on the way, and saying they could not wait would be
// wrong. Chosen each time the panel comes up.
class TimeUpReason : public engine::Behaviour {
public:
    static constexpr const char* kWaiting = "The passenger could not wait any longer.";
    static constexpr const char* kOnBoard = "Time ran out before the passenger reached the destination.";

    engine::Ref<engine::Text> reason;

    void OnEnable() override;

    // Whether the played level's passenger has been picked up: its pickup zone goes away then.
    static bool PassengerOnBoard();
};

}  // namespace content::career
