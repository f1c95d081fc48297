/*
 * Gives mini-game screens their shared closing, prize payment and result line.
 */
#include "content/minigames/MiniGame.h"

#include <string>

#include "game/shell/GameKeys.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"

void MiniGame::Close() {
    // The clock is restored even when the object has no scene to unload.
    engine::Time::SetTimeScale(1.0f);
    if (engine::Scene* scene = gameObject()->scene()) engine::SceneManager::UnloadSceneAsync(scene->name);
}

void MiniGame::Award(int cash) {
    // A prize of zero or less leaves the stored balance untouched.
    if (cash > 0) engine::Settings::SetInt(GameKeys::kCash, engine::Settings::GetInt(GameKeys::kCash) + cash);
}

void MiniGame::Say(const std::string& text) {
    if (message) message->text = text;
}
