#include "game/career/LevelObjectsHandler.h"

#include "game/career/RunTimeGenObj.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectApi.h"
#include "services/runtime/MemoryAdvisor.h"

void LevelObjectsHandler::generateObjects(bool setActive) {
    const int64_t availableMb = Tarnwick::Quality::MemoryAdvisor::Instance()->AvailableRamMb();
    if (AvailableRamMb > 0 && availableMb < AvailableRamMb) return;

    listObjects.clear();
    for (RunTimeGenObj* marker : gameObject()->GetComponentsInChildren<RunTimeGenObj>())
        listObjects.emplace_back(marker);
    if (!listObjects.empty()) return;

    if (!listData) return;
    for (const LevelObjectsData::LevelObjectsClass& record : listData->list)
        instantiatePrefab(GetPrefab(record.prefabName), record, setActive);
}

engine::SceneObject* LevelObjectsHandler::GetPrefab(const std::string& name) {
    for (getPrefI = 0; getPrefI < static_cast<int32_t>(prefabsToGenerate.size()); ++getPrefI) {
        engine::SceneObject* prefab = prefabsToGenerate[static_cast<size_t>(getPrefI)].get();
        if (!prefab) continue;
        const RunTimeGenObj* marker = prefab->GetComponent<RunTimeGenObj>();
        if (marker && marker->prefabName == name) return prefab;
    }
    return nullptr;
}

engine::SceneObject* LevelObjectsHandler::instantiatePrefab(const engine::SceneObject* prefab,
                                                            const LevelObjectsData::LevelObjectsClass& record,
                                                            bool setActive) {
    // A record naming no template is skipped (and reported) rather than ending the whole run,
    // so one bad record costs one object. Templates keep their own markers: they may be
    // copied again, and stored templates never run.
    if (!prefab) {
        engine::Log::Warning("No level object template named '" + record.prefabName + "' for '" +
                             record.objectName + "'");
        return nullptr;
    }
    engine::SceneObject* copy = engine::Instantiate(*prefab, record.position, record.rotation, transform());
    copy->transform()->SetLocalScale(record.scale);
    copy->name = record.objectName;
    copy->SetActive(setActive);
    return copy;
}

void LevelObjectsHandler::Start() {
    // Set by the scene; a missing one is named once here.
    RequiredEach(prefabsToGenerate, "prefabsToGenerate");
}
