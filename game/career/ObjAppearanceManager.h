#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

class RunTimeGenObj;

// Shows the marked objects near the player and hides the others, a bounded batch at a time
// and at most once every 0.9 s of game time, so the cost per frame stays flat however many
// objects a level holds. The set of objects is fixed when the manager is created.
class ObjAppearanceManager : public engine::Behaviour {
public:
    // Set in the scene.
    float distanceFromPlayer = 50.0f;
    engine::Ref<engine::Transform> player;
    int32_t processOneFrame = 100;  // each check examines processOneFrame + 1 markers

    // Runtime.
    std::vector<engine::Ref<RunTimeGenObj>> list;
    float prevCheckTime = 0.0f;  // game time at which the next check is due
    int32_t index = 0;           // next marker to examine
    int32_t loopIndex = 0;
    float distance = 0.0f;
    engine::Ref<RunTimeGenObj> obj;

    static constexpr float kCheckPeriod = 0.9f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // One check: the next processOneFrame + 1 markers, wrapping round the list (a list shorter
    // than the batch is walked more than once).
    void processVisibility();
};
