/*
 * Start only arms a delayed call; LoadScene then begins the load by build index.
 */
#include "game/shell/SplashScreen.h"

#include "platform/engine/SceneManager.h"

void SplashScreen::Start() {
    Invoke(&SplashScreen::LoadScene, kDelaySeconds, "LoadScene");
}

void SplashScreen::LoadScene() {
    engine::SceneManager::LoadSceneAsync(1);
}
