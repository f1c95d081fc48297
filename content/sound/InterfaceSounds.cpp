/*
 * Plays the interface's click and purchase sounds and gives buttons their click. SceneLoaded walks
 * a scene's objects and adds a listener to each unmarked button; a press then reaches PlayClick,
 * which fetches the current world's instance, counts the click and starts a voice.
 */
#include "content/sound/InterfaceSounds.h"

#include "content/sound/Synth.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Button.h"

namespace content::sound {

namespace {

// Marks a button that already ticks (objects kept across scene loads are seen again).
class ClickTick : public engine::Component {};

}  // namespace

InterfaceSounds& InterfaceSounds::Get() {
    return engine::CurrentWorld::System<InterfaceSounds>();
}

void InterfaceSounds::PlayClick() {
    InterfaceSounds& s = Get();
    ++s.clicks_;
    s.Play(Click(), 0.6f);
}

void InterfaceSounds::PlayPurchase() {
    InterfaceSounds& s = Get();
    ++s.purchases_;
    s.Play(Chime(), 0.8f);
}

void InterfaceSounds::Play(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    engine::AudioSystem::VoiceSettings settings;
    settings.volume = volume;
    engine::CurrentWorld::System<engine::AudioSystem>().StartVoice(kVoices, clip, settings, true);
}

void InterfaceSounds::SceneLoaded(engine::Scene& scene) {
    for (engine::SceneObject* root : scene.GetRootGameObjects()) {
        for (engine::Button* button : root->GetComponentsInChildren<engine::Button>(true)) {
            if (button->GetComponent<ClickTick>()) continue;
            // Marked together with adding the listener, so a button met again in a later load does
            // not tick twice per press.
            button->gameObject()->AddComponent<ClickTick>();
            // Captures nothing: the instance is looked up at each press.
            button->onClick.AddListener([] { PlayClick(); });
        }
    }
}

}  // namespace content::sound
