#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/career/LevelObjectsData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

class RunTimeGenObj;

// Generates a level's decoration objects, as its children, from a placement asset and named
// templates; skipped on devices short of memory, and done at most once while the generated
// objects exist.
class LevelObjectsHandler : public engine::Behaviour {
public:
    bool hideObjects = false;   // not used by the game code
    bool isProcessing = false;  // not used by the game code

    // Set in the scene.
    int64_t AvailableRamMb = 500;  // least available memory (MB) to generate; <= 0: no check
    std::shared_ptr<const LevelObjectsData> listData;
    std::vector<engine::Ref<engine::SceneObject>> prefabsToGenerate;  // each carries a RunTimeGenObj

    // Runtime.
    std::vector<engine::Ref<RunTimeGenObj>> listObjects;
    int32_t getPrefI = 0;

    void Start() override;

    void generateObjects(bool setActive);
    // The first template whose marker's prefabName equals `name` exactly, or null.
    engine::SceneObject* GetPrefab(const std::string& name);
    engine::SceneObject* instantiatePrefab(const engine::SceneObject* prefab,
                                           const LevelObjectsData::LevelObjectsClass& record, bool setActive);
};
