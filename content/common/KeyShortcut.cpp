/*
 * Polls the keyboard each frame and passes a key press on to the button or hold control on the
 * same object. A press must first pass a hit test at the control's centre and then claim the key
 * for the frame in a table shared by all shortcuts. A hold control also remembers which key
 * pressed it, until that key is up or the component is disabled.
 */
#include "content/common/KeyShortcut.h"

#include <array>

#include "content/common/HoldButton.h"
#include "content/common/KeyClaims.h"
#include "content/common/UiKit.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/engine/ui/UISystem.h"

using namespace engine;

namespace content {

namespace {
bool IsWithin(const Transform* t, const Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}
}  // namespace

KeyShortcut* KeyShortcut::Add(Selectable& control, std::initializer_list<KeyCode> keys,
                              const std::string& hint) {
    auto* shortcut = control.gameObject()->AddComponent<KeyShortcut>();
    shortcut->keys = keys;
    if (!hint.empty()) Hint(control, hint);
    return shortcut;
}

void KeyShortcut::Hint(Selectable& control, const std::string& text) {
    auto* rect = dynamic_cast<RectTransform*>(control.transform());
    if (!rect) return;
    // A strip along the control's bottom edge, no wider than the control: a small button at
    // the screen's edge keeps its hint on the screen.
    RectTransform* r = RectTransform::Create("KeyHint", rect);
    // Stretched along the bottom edge: 8 in from either side and from 4 to 38 up, so 34 high.
    r->SetAnchors({0, 0}, {1, 0});
    r->SetPivot({1, 0});
    r->SetOffsetMin({8, 4});
    r->SetOffsetMax({-8, 38});
    Text* t = ui::Label(r, text, 24, Color{1, 1, 1, 0.75f}, TextAnchor::LowerRight, false);
    t->raycastTarget = false;
}

bool KeyShortcut::Reaches(const Selectable& control) {
    auto* rt = dynamic_cast<const RectTransform*>(control.transform());
    if (!rt || !control.IsInteractable()) return false;
    // Brings the layout up to date first, so the centre and the hit test do not use stale
    // positions.
    Canvas::ForceUpdateCanvases();
    const Graphic* top = CurrentWorld::System<UISystem>().Raycast(UIAutomation::ScreenCenter(*rt));
    // The topmost graphic may be a child, such as the button's label. Hitting nothing also counts
    // as reachable.
    return !top || IsWithin(top->transform(), control.transform());
}

bool KeyShortcut::Claim(KeyCode key) {
    auto& claims = CurrentWorld::System<KeyClaims>().frame;
    const auto k = static_cast<size_t>(key);
    // Entries start at -1, which matches no frame, so a key's first claim succeeds.
    if (claims[k] == Time::frameCount()) return false;
    claims[k] = Time::frameCount();
    return true;
}

void KeyShortcut::Update() {
    auto* hold = gameObject()->GetComponent<HoldButton>();
    // While a key is held, only its release matters; Reaches is not asked again, so a panel
    // opening on top cannot block the release.
    if (hold && held_ != KeyCode::None) {
        if (!Input::GetKey(held_)) {
            // Cleared before the callback, so a handler that disables this object does not set off
            // a second release in OnDisable.
            held_ = KeyCode::None;
            hold->onRelease.Invoke();
        }
        return;
    }
    for (KeyCode key : keys) {
        if (!Input::GetKeyDown(key)) continue;
        auto* control = gameObject()->GetComponent<Selectable>();
        // Claim comes last because it records the key: a covered control must not use it up for
        // the one on top.
        if (!control || !Reaches(*control) || !Claim(key)) continue;
        if (hold) {
            held_ = key;
            hold->onPress.Invoke();
        } else if (auto* button = dynamic_cast<Button*>(control)) {
            button->onClick.Invoke();
        }
        return;
    }
}

void KeyShortcut::OnDisable() {
    // Let go of a held control when its screen goes away, so nothing stays pressed.
    if (held_ == KeyCode::None) return;
    held_ = KeyCode::None;
    if (auto* hold = gameObject()->GetComponent<HoldButton>()) hold->onRelease.Invoke();
}

}  // namespace content
