/*
 * Fades the listed controls by scaling the alpha of their graphics with level_. Start records each
 * graphic with its own alpha, so graphics added later do not fade. Update picks target_ from the
 * latest input and moves level_ towards it, calling Apply only while the two differ.
 */
#include "content/common/TouchControls.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Graphic.h"

using namespace engine;

namespace content {

namespace {
bool PointerPressed() {
    for (int b = 0; b < 3; ++b)
        if (Input::GetMouseButtonDown(b)) return true;
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began) return true;
    return false;
}
}  // namespace

void TouchControls::Start() {
    for (const auto& control : controls) {
        if (!control) continue;
        for (Graphic* g : control->GetComponentsInChildren<Graphic>(true)) tinted_.push_back({g, g->color.a});
    }
    if (keyHints) keyHints->SetActive(false);
}

void TouchControls::Update() {
    if (PointerPressed())
        target_ = 1.0f;
    else if (Input::anyKeyDown())  // a key, as no pointer went down this frame
        target_ = fadedAlpha;
    if (keyHints && keyHints->activeSelf() != faded()) keyHints->SetActive(faded());
    if (level_ == target_) return;
    // Real time: the controls also fade while the game clock stands still (paused).
    const float step = fadeSeconds > 0 ? Time::unscaledDeltaTime() / fadeSeconds : 1.0f;
    // min and max stop level_ exactly on target_, which the equality test above relies on; with
    // fadeSeconds 0.3, a frame of 0.03 seconds moves it by 0.1.
    level_ = level_ < target_ ? std::min(target_, level_ + step) : std::max(target_, level_ - step);
    Apply();
}

void TouchControls::Apply() {
    // Scales the recorded alpha, not the current one, so repeated fades do not add up: 0.55 at
    // level 0.5 gives 0.275.
    for (Tinted& t : tinted_)
        if (t.graphic) t.graphic->color.a = t.alpha * level_;
}

}  // namespace content
