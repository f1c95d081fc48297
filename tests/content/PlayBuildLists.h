#pragma once
#include <vector>

#include "content/GamePlayScene.h"
#include "content/RozarovEdazoScene.h"
#include "platform/engine/SceneManager.h"

namespace content_test {

// The career scene with empty stand-ins for the scenes its panels lead to.
inline std::vector<engine::BuildListEntry> CareerBuildList() {
    return {{"Start", [](engine::Scene&) {}},
            {"Menu", [](engine::Scene&) {}},
            {"GamePlay", content::BuildGamePlay},
            {"CarSelection", [](engine::Scene&) {}},
            {"LevelSelection", [](engine::Scene&) {}}};
}

// The endless scene after the start-up and menu stand-ins.
inline std::vector<engine::BuildListEntry> EndlessBuildList() {
    return {{"Start", [](engine::Scene&) {}},
            {"Menu", [](engine::Scene&) {}},
            {"Rozarov Edazo", content::BuildRozarovEdazo}};
}

}  // namespace content_test
