/*
 * Picks the failure panel's text from the state of the current pickup zone.
 */
#include "content/career/TimeUpReason.h"

#include "game/career/ParkingTrigger.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"

namespace content::career {

bool TimeUpReason::PassengerOnBoard() {
    const ParkingTrigger* pickup = ParkingTrigger::instance.get();
    // activeSelf ignores inactive parents; with no instance this is false and kWaiting is shown.
    return pickup && !pickup->gameObject()->activeSelf();
}

void TimeUpReason::OnEnable() {
    if (reason) reason->text = PassengerOnBoard() ? kOnBoard : kWaiting;
}

}  // namespace content::career
