#pragma once
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

// Marks an object whose visibility the appearance manager controls. It records where the
// object stood when it was last shown or hidden; the manager measures to that point.
class RunTimeGenObj : public engine::Behaviour {
public:
    bool isVisible = false;
    engine::Vector3 currentPosition;
    std::string prefabName;  // names the template that LevelObjectsHandler copies

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};
