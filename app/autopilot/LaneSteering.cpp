/*
 * Scores the five lanes by what lies ahead of the runner and answers with a direction, not a lane.
 * Decide adds up traffic and pickups by distance through LaneOf, then weighs the gain against the
 * cost of moving.
 */
#include "app/autopilot/LaneSteering.h"

#include <cmath>

#include "game/endless/EndlessNames.h"
#include "platform/engine/FoundWithTag.h"
#include "platform/engine/SceneObject.h"

namespace app {

int LaneSteering::LaneOf(float x) {
    int best = 0;
    for (int i = 1; i < kLanes; ++i)
        if (std::fabs(kLaneX[i] - x) < std::fabs(kLaneX[best] - x)) best = i;
    return best;
}

int LaneSteering::Decide(float runnerX, float runnerZ) {
    float score[kLanes] = {};
    // Traffic and pickups come from pools that stop growing early in a run: held, not searched.
    static engine::FoundWithTag traffic(EndlessNames::kTrafficCarTag);
    static engine::FoundWithTag pickups[] = {engine::FoundWithTag(EndlessNames::kFuelTag),
                                             engine::FoundWithTag(EndlessNames::kCoinTag),
                                             engine::FoundWithTag(EndlessNames::kBoostTag)};
    auto weigh = [&](engine::FoundWithTag& found, float perItem, float reach) {
        found.ForEachActive([&](engine::SceneObject& o) {
            engine::Vector3 p = o.transform()->position();
            float ahead = p.z - runnerZ;
            if (ahead < 2.0f || ahead > reach) return;
            int lane = LaneOf(p.x);
            // Lanes are 2.5 apart, so this drops only objects beyond the outer lanes, past 6.25 on
            // either side.
            if (std::fabs(kLaneX[lane] - p.x) > 1.25f) return;
            // Nearer objects weigh more: a car 35 ahead scores -10 * (1 - 35 / 105), about -6.7,
            // and one at the full 70 still about -3.3, more than a single pickup can make up.
            score[lane] += perItem * (1.0f - ahead / (reach * 1.5f));
        });
    };
    weigh(traffic, -10.0f, 70.0f);
    for (engine::FoundWithTag& pickup : pickups) weigh(pickup, 2.0f, 90.0f);
    int here = LaneOf(runnerX);
    int best = here;
    for (int i = 0; i < kLanes; ++i) {
        float cost = 0.5f * std::abs(i - here);
        // The comparison is strict and starts from the runner's own lane, so a tie with it means
        // staying.
        if (score[i] - cost > score[best] - 0.5f * std::abs(best - here)) best = i;
    }
    return best < here ? -1 : best > here ? 1 : 0;
}

}  // namespace app
