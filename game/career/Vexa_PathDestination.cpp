/*
 * Ties the destination's place in the route finder's list to its active state. The finder is
 * looked up at each call, and nothing happens when none is live.
 */
#include "game/career/Vexa_PathDestination.h"

#include "game/career/Vexa_PathFinding.h"

void Vexa_PathDestination::OnEnable() {
    Invoke(&Vexa_PathDestination::AddDestination, 1.0f, "AddDestination");
}

void Vexa_PathDestination::OnDisable() {
    if (Vexa_PathFinding* finder = Vexa_PathFinding::instance.get()) finder->RemoveDestination(transform());
}

void Vexa_PathDestination::AddDestination() {
    if (Vexa_PathFinding* finder = Vexa_PathFinding::instance.get()) finder->AddDestination(transform());
}
