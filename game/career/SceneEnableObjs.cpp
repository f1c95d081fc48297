#include "game/career/SceneEnableObjs.h"

void SceneEnableObjs::OnEnable() {
    for (auto& o : gameObjects) o->SetActive(true);
}

void SceneEnableObjs::Start() {
    // Set by the scene; a missing one is named once here.
    RequiredEach(gameObjects, "gameObjects");
}
