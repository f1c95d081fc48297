#pragma once
// One career level's content root: pickup zone with its waiting passenger, route guidance,
// destination zone and the coins along the way. Built inactive; the level controller
// activates the played one.
#include "content/career/CareerLevels.h"

namespace engine {
class AudioSource;
class ParticlePool;
class SceneObject;
class Transform;
}  // namespace engine

namespace content::career {

struct LevelShared {
    engine::SceneObject* infoPanel = nullptr;      // the passenger's information panel
    engine::SceneObject* completePanel = nullptr;  // the completion panel
    engine::SceneObject* coinNotice = nullptr;
    engine::AudioSource* coinSound = nullptr;
    engine::SceneObject* arrow = nullptr;       // route arrow template
    engine::ParticlePool* coinBurst = nullptr;  // one pool the coins share
};

engine::SceneObject* BuildLevelContent(int index, const CareerLevel& level, engine::Transform* parent,
                                       const LevelShared& shared);

// The route arrow: a flat stripe one unit long along its forward axis, lying on the road.
void RegisterRouteArrowTemplate();
inline constexpr const char* kRouteArrowTemplate = "RouteArrow";

}  // namespace content::career
