#include "game/career/SceneEnableObjs.h"

void SceneEnableObjs::OnEnable() {
    for (auto& o : gameObjects) o->SetActive(true);
}
