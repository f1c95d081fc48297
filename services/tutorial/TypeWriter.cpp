#include "services/tutorial/TypeWriter.h"

#include <cstddef>
#include <cstdint>

#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Text.h"

namespace Tarnwick::Tutorial {

namespace {
constexpr float kCharacterDelay = 0.001f;

// The UTF-8 sequence starting at `i`: its length in bytes and how many 16-bit text units the
// character takes (two for one outside the basic plane). A byte that starts no valid sequence
// stands alone, as one unit, so a malformed text is typed through unchanged.
struct Step {
    size_t bytes = 1;
    int units = 1;
};

Step StepAt(const std::string& s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 1 || i + length > s.size()) return {};
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return {};
    return {length, length == 4 ? 2 : 1};
}
}  // namespace

void TypeWriter::Awake() {
    txt = GetComponent<engine::Text>();
    audioSource = GetComponent<engine::AudioSource>();
    if (engine::Text* label = txt.get()) {
        story = label->text;
        label->text = "";
    }
    StartCoroutine(PlayText(), "PlayText");
}

engine::Routine TypeWriter::PlayText() {
    // The text is stored as UTF-8, but the pace is one 16-bit unit per step: a character
    // outside the basic plane is written whole at its first unit (a label never holds half a
    // character) and its second unit is a step that adds nothing.
    const std::string text = story;
    for (size_t i = 0; i < text.size();) {
        const Step step = StepAt(text, i);
        for (int unit = 0; unit < step.units; ++unit) {
            if (unit == 0) {
                engine::Text* label = txt.get();
                if (!label) co_return;
                label->text.append(text, i, step.bytes);
            }
            co_await engine::WaitForSeconds(kCharacterDelay);
        }
        i += step.bytes;
    }
    if (engine::AudioSource* source = audioSource.get()) source->Pause();
}

}  // namespace Tarnwick::Tutorial
