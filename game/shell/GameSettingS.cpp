#include "game/shell/GameSettingS.h"

#include <cctype>
#include <string>

#include "game/shell/GameKeys.h"
#include "platform/engine/Color.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

using engine::Settings;

namespace {

constexpr engine::Color kIdle{170 / 255.0f, 170 / 255.0f, 170 / 255.0f, 1.0f};
constexpr engine::Color kChosen{1.0f, 160 / 255.0f, 0.0f, 1.0f};
// The level Auto holds: the chosen orange, paler, so the two highlights read apart.
constexpr engine::Color kInForce{1.0f, 210 / 255.0f, 140 / 255.0f, 1.0f};

void Paint(const engine::Ref<engine::SceneObject>& button, engine::Color color) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->color = color;
}

void Label(const engine::Ref<engine::SceneObject>& button, const std::string& text) {
    if (!button) return;
    if (auto* label = button->GetComponentInChildren<engine::Text>()) label->text = text;
}

std::string Upper(const char* name) {
    std::string s(name);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void Show(const engine::Ref<engine::SceneObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

}  // namespace

void GameSettingS::Start() {
    // Set by the scene; a missing one is named once here.
    Required(HighBtn, "HighBtn");
    Required(MediamBtn, "MediamBtn");
    Required(LowBtn, "LowBtn");
    Required(AutoBtn, "AutoBtn");
    Required(SoundOn, "SoundOn");
    Required(SoundOff, "SoundOff");
    Required(volumerslider, "volumerslider");
    Required(bgsound, "bgsound");
    if (volumerslider) {
        // Until the slider was first moved, a fresh install plays at full volume.
        const float fallback = Settings::GetInt(GameKeys::kVolumeChosen) == 0 ? 1.0f : 0.0f;
        volumerslider->SetValue(Settings::GetFloat(GameKeys::kVolume, fallback));
    }
    // The listener volume is not kept across runs: bring back the stored choice so that the
    // sound buttons and what is heard agree.
    SoundOnOff(Settings::GetInt(GameKeys::kSound));
    ApplyQuality(Settings::GetInt(GameKeys::kQuality));
}

void GameSettingS::SoundOnOff(int i) {
    if (i != 0 && i != 1) return;
    const bool on = i == 0;
    engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
    Settings::SetInt(GameKeys::kSound, i);
    Show(SoundOn, on);
    Show(SoundOff, !on);
}

void GameSettingS::slidervolume() {
    if (!volumerslider) return;
    const float value = volumerslider->value();
    if (bgsound) bgsound->SetVolume(value);
    Settings::SetFloat(GameKeys::kVolume, value);
    Settings::SetInt(GameKeys::kVolumeChosen, 1);
}

void GameSettingS::ChangeButtonColor() {
    using engine::QualityLevel;
    using engine::QualitySettings;
    for (auto* button : {&AutoBtn, &HighBtn, &MediamBtn, &LowBtn, &SoundOn, &SoundOff}) Paint(*button, kIdle);

    // What the renderer draws at, not what is stored: a command line's level or the governor's
    // may be in force instead.
    const QualityLevel level = QualitySettings::level();
    const bool automatic = QualitySettings::automatic();
    const engine::Ref<engine::SceneObject>* inForce = level == QualityLevel::High     ? &HighBtn
                                                      : level == QualityLevel::Medium ? &MediamBtn
                                                      : level == QualityLevel::Low    ? &LowBtn
                                                                                      : nullptr;
    if (inForce) Paint(*inForce, automatic ? kInForce : kChosen);
    if (automatic) Paint(AutoBtn, kChosen);
    Label(AutoBtn, automatic ? "AUTO: " + Upper(QualitySettings::NameOf(level)) : std::string("AUTO"));

    const int sound = Settings::GetInt(GameKeys::kSound);
    if (sound == 1) Paint(SoundOn, kChosen);
    if (sound == 0) Paint(SoundOff, kChosen);
}

void GameSettingS::SetQuality(int quality) {
    if (quality < kQualityAuto || quality > kQualityLow) return;
    Settings::SetInt(GameKeys::kQuality, quality);
    ApplyQuality(quality);
}

void GameSettingS::ApplyQuality(int quality) {
    using engine::QualityLevel;
    switch (quality) {
        case kQualityHigh:
            engine::QualitySettings::SetChoice(QualityLevel::High);
            break;
        case kQualityMedium:
            engine::QualitySettings::SetChoice(QualityLevel::Medium);
            break;
        case kQualityLow:
            engine::QualitySettings::SetChoice(QualityLevel::Low);
            break;
        default:  // Auto: what the governor measures the machine holds
            engine::QualitySettings::SetChoice(std::nullopt);
            break;
    }
}
