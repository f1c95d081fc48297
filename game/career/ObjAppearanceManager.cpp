#include "game/career/ObjAppearanceManager.h"

#include "game/career/RunTimeGenObj.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Time.h"

void ObjAppearanceManager::Awake() {
    list.clear();
    for (RunTimeGenObj* marker : engine::FindObjectsOfType<RunTimeGenObj>()) list.emplace_back(marker);
}

void ObjAppearanceManager::Update() {
    if (prevCheckTime < engine::Time::time()) {
        prevCheckTime = engine::Time::time() + kCheckPeriod;
        processVisibility();
    }
}

void ObjAppearanceManager::processVisibility() {
    loopIndex = 0;
    // Nothing to examine: an empty list would otherwise spin on index 0.
    if (processOneFrame < 0 || list.empty()) return;
    while (loopIndex <= processOneFrame) {
        if (index >= static_cast<int32_t>(list.size())) index = 0;
        obj = list[static_cast<size_t>(index)];
        // A marker destroyed since the list was made is passed over.
        if (RunTimeGenObj* marker = obj.get()) {
            distance = engine::Vector3::Distance(player->position(), marker->currentPosition);
            if (distance < distanceFromPlayer) {
                if (!marker->isVisible) marker->gameObject()->SetActive(true);
            } else if (marker->isVisible) {
                marker->gameObject()->SetActive(false);
            }
        }
        ++index;
        ++loopIndex;
    }
}

void ObjAppearanceManager::Start() {
    // Set by the scene; a missing one is named once here.
    Required(player, "player");
}
