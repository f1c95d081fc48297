#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/System.h"

namespace engine {
class AudioClip;
}

namespace content::sound {

// The interface's own sounds in the current run: every Button of every scene that loads ticks
// when it is clicked (added to the buttons a scene builds, so no builder has to remember), and
// a purchase chimes. They play on a voice group of their own, under the listener's volume like
// every other sound, so the sound switch silences them too.
class InterfaceSounds : public engine::System {
public:
    // A voice group no AudioSource has (sources use their object's id, whose index is small).
    static constexpr uint64_t kVoices = ~uint64_t{0};

    static InterfaceSounds& Get();
    static void PlayClick();
    static void PlayPurchase();

    void SceneLoaded(engine::Scene& scene) override;

    int clicksPlayed() const { return clicks_; }
    int purchasesPlayed() const { return purchases_; }

private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    int clicks_ = 0;
    int purchases_ = 0;
};

}  // namespace content::sound
