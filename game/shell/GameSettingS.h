#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class AudioSource;
class SceneObject;
class Slider;
class Text;
}  // namespace engine

// The settings panel: sound on/off, music volume and graphics quality, with the chosen buttons
// highlighted.
class GameSettingS : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> HighBtn;
    engine::Ref<engine::SceneObject> MediamBtn;
    engine::Ref<engine::SceneObject> LowBtn;
    engine::Ref<engine::SceneObject> AutoBtn;  // the governor's level; its label names it
    engine::Ref<engine::SceneObject> SoundOn;
    engine::Ref<engine::SceneObject> SoundOff;
    engine::Ref<engine::Slider> volumerslider;  // 0..1
    engine::Ref<engine::AudioSource> bgsound;   // the music
    engine::Ref<engine::Text> qualityText;

    // "Quality" values: 0 (never chosen) is Auto, 1 high, 2 medium, 3 low.
    static constexpr int kQualityAuto = 0;
    static constexpr int kQualityHigh = 1;
    static constexpr int kQualityMedium = 2;
    static constexpr int kQualityLow = 3;

    void Start() override;

    // Bound to the panel's controls.
    void SoundOnOff(int i);  // 0 on, 1 off
    void slidervolume();
    // Highlights the quality level in force (with Auto, the Auto button as well, its label
    // naming the level the governor holds) and the sound state.
    void ChangeButtonColor();
    void SetQuality(int quality);

    // Applies a stored "Quality" value to the renderer's quality settings; 0 (never chosen) leaves
    // the governor's level in force. Called at start-up and when the panel opens.
    static void ApplyQuality(int quality);
};
