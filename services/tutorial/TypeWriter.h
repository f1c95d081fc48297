#pragma once
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace Tarnwick::Tutorial {

// Types out the text its label holds when the component is created, one character per step of
// 0.001 s of game time (in practice one per frame), and pauses the typing sound of the audio
// source on the same object once the text is complete. The sound itself starts by the source's
// own settings (play on awake); add the source before this component so that it has started.
class TypeWriter : public engine::Behaviour {
public:
    engine::Ref<engine::Text> txt;
    std::string story;  // UTF-8
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;

    // The typing routine, started by name as "PlayText".
    engine::Routine PlayText();
};

}  // namespace Tarnwick::Tutorial
