#include "game/career/againTimer.h"

#include <cmath>

#include "game/career/GameManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"

std::string againTimer::MinutesPart(float seconds) {
    // Integer division truncates toward zero, so every value above -60 s has 0 minutes.
    return std::to_string(static_cast<int>(seconds) / 60);
}

std::string againTimer::SecondsPart(float seconds) {
    // Nearest whole number, halves away from zero; a negative result that rounds to zero
    // reads "0", not "-0".
    long rounded = std::lround(std::fmod(seconds, 60.0f));
    return std::to_string(rounded);
}

void againTimer::Start() {
    // Set by the scene; a missing one is named once here.
    Required(timerText, "timerText");
    once = false;
    time = GameManager::instance->timetocomplete;
}

void againTimer::Update() {
    if (stopped) return;
    minutes = MinutesPart(time);
    seconds = SecondsPart(time);
    timerText->text = minutes + ":" + seconds;
    if (Held()) return;
    time -= engine::Time::deltaTime();
    if (time <= 0.0f) GameManager::instance->failpanel->SetActive(true);
    if (time <= 10.0f && !once) {
        once = true;
        Indicate();
    }
}

void againTimer::Stop() {
    stopped = true;
}

bool againTimer::Held() const {
    for (const auto& panel : holdWhileShown)
        if (panel && panel->activeInHierarchy()) return true;
    return false;
}

void againTimer::Indicate() {
    timerText->color = engine::Color::red();
}

void againTimer::White() {
    timerText->color = engine::Color::white();
}
