/*
 * Hands SceneManager one key: a set name wins and buildIndex is then ignored.
 */
#include "content/shell/SceneLink.h"

#include "platform/engine/SceneManager.h"

void SceneLink::Open() {
    if (!sceneName.empty()) {
        engine::SceneManager::LoadScene(sceneName);
    } else {
        engine::SceneManager::LoadScene(buildIndex);
    }
}
