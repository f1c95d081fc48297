/*
 * Scores the lanes by what lies ahead and answers with a single step towards the best one; it
 * keeps no state, so each call judges the scene afresh.
 */
#include "app/autopilot/LaneSteering.h"

#include <cmath>

#include "game/endless/EndlessNames.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/SceneObject.h"

namespace app {

int LaneSteering::LaneOf(float x) {
    int best = 0;
    // The strict comparison gives a tie to the lower lane: x = -3.75 is 1.25 from lanes 0 and 1
    // and yields 0. Positions beyond the outer lanes yield the outermost one.
    for (int i = 1; i < kLanes; ++i)
        if (std::fabs(kLaneX[i] - x) < std::fabs(kLaneX[best] - x)) best = i;
    return best;
}

int LaneSteering::Decide(float runnerX, float runnerZ) {
    float score[kLanes] = {};
    auto weigh = [&](const char* tag, float perItem, float reach) {
        for (engine::SceneObject* o : engine::FindGameObjectsWithTag(tag)) {
            engine::Vector3 p = o->transform()->position();
            float ahead = p.z - runnerZ;
            if (ahead < 2.0f || ahead > reach) continue;
            int lane = LaneOf(p.x);
            // Lanes are 2.5 apart, so this drops only objects more than 1.25 outside the outer
            // lanes.
            if (std::fabs(kLaneX[lane] - p.x) > 1.25f) continue;
            // Nearer objects weigh more, and a third of the weight is left at full reach: a car 35
            // ahead adds -10 * (1 - 35 / 105), about -6.7. Objects in the same lane add up.
            score[lane] += perItem * (1.0f - ahead / (reach * 1.5f));
        }
    };
    weigh(EndlessNames::kTrafficCarTag, -10.0f, 70.0f);
    for (const char* pickup : {EndlessNames::kFuelTag, EndlessNames::kCoinTag, EndlessNames::kBoostTag})
        weigh(pickup, 2.0f, 90.0f);
    int here = LaneOf(runnerX);
    int best = here;
    for (int i = 0; i < kLanes; ++i) {
        float cost = 0.5f * std::abs(i - here);
        // A tie with the current lane means staying. A pickup 45 ahead and two lanes away scores
        // 1.33, less 1.0 for the changes, and so still beats an empty current lane at 0.
        if (score[i] - cost > score[best] - 0.5f * std::abs(best - here)) best = i;
    }
    return best < here ? -1 : best > here ? 1 : 0;
}

}  // namespace app
