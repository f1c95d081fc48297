/*
 * Filters a collision's contacts by slope and closing speed, and passes the first that qualifies
 * to CrashFeedback.
 */
#include "content/career/CrashSensor.h"

#include <cmath>

#include "content/career/CrashFeedback.h"
#include "platform/engine/physics/Collision.h"

using namespace engine;

namespace content::career {

namespace {
constexpr float kGroundNormal = 0.7f;  // |normal.y| above this: a floor, not an obstacle
}

void CrashSensor::OnCollisionEnter(Collision& collision) {
    if (!feedback) return;
    for (const ContactPoint& c : collision.contacts) {
        if (std::fabs(c.normal.y) > kGroundNormal) continue;
        // Only speed along the normal counts: scraping a wall at 10 m/s while closing at 2 gives
        // 2, under the default threshold of 4.
        const float into = std::fabs(Vector3::Dot(collision.relativeVelocity, c.normal));
        if (into >= feedback->minImpactSpeed) {
            feedback->Crash(c.point, into);
            return;
        }
    }
}

}  // namespace content::career
