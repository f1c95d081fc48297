#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/input/KeyCode.h"

namespace engine {
class Button;
class Selectable;
class Text;
}  // namespace engine

namespace content {

// Works the control on its object from the keyboard: a Button is clicked when one of `keys`
// goes down, a HoldButton is pressed while the key is held. A key reaches the control only
// where a tap on its centre would (interactable, and nothing but the control itself drawn over
// that point: a panel on top takes the key from the screen under it), and one key works one
// control per frame, so a key that closes a panel does not also act on what the panel uncovers.
class KeyShortcut : public engine::Behaviour {
public:
    std::vector<engine::KeyCode> keys;

    // Adds the shortcut to a control and, with a non-empty `hint`, a small key label in the
    // control's lower-right corner.
    static KeyShortcut* Add(engine::Selectable& control, std::initializer_list<engine::KeyCode> keys,
                            const std::string& hint = "");
    // A small key label in the control's lower-right corner, for keys another component reads.
    static void Hint(engine::Selectable& control, const std::string& text);
    // Whether a press at the control's centre would reach it now.
    static bool Reaches(const engine::Selectable& control);

    void Update() override;
    void OnDisable() override;

private:
    bool Claim(engine::KeyCode key);
    engine::KeyCode held_ = engine::KeyCode::None;
};

}  // namespace content
