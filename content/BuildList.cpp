#include "content/BuildList.h"

#include "content/CarSelectionScene.h"
#include "content/GamePlayScene.h"
#include "content/LevelSelectionScene.h"
#include "content/LuckyWheelScene.h"
#include "content/MainMenuScene.h"
#include "content/PhysicsDemo.h"
#include "content/RozarovEdazoScene.h"
#include "content/ShowroomLineupScene.h"
#include "content/SlotMachineScene.h"
#include "content/StartUpScene.h"
#include "content/TreasureHuntScene.h"
#include "content/career/RickshawFittings.h"
#include "game/shell/SceneNames.h"
#include "platform/engine/SceneManager.h"

namespace content {

void InstallBuildList() {
    // The career's fittings (doors, seats, boarding marker) are part of every vehicle template,
    // also of those the showroom builds first.
    career::InstallRickshawFittings();
    // Build index 0 is the start-up scene and 1 the main menu; the rest are loaded by name.
    engine::SceneManager::SetBuildList({
        {SceneNames::kStartUp, BuildStartUp},
        {SceneNames::kMainMenu, BuildMainMenu},
        {SceneNames::kShowroom, BuildCarSelection},
        {SceneNames::kLevelSelection, BuildLevelSelection},
        {SceneNames::kCareer, BuildGamePlay},
        {SceneNames::kEndless, BuildRozarovEdazo},
        {"LuckyWheel", BuildLuckyWheel},
        {"SlotMachine", BuildSlotMachine},
        {"TreasureHunt", BuildTreasureHunt},
        // Not reached from the menus: a test drive of the physics (--scene physics-demo).
        {"physics-demo", BuildPhysicsDemo},
        // ... and the six vehicles side by side (--scene showroom-lineup).
        {"showroom-lineup", BuildShowroomLineup},
    });
}

}  // namespace content
