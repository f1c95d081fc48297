#include "content/endless/HideAfterDelay.h"

#include "platform/engine/SceneObject.h"

namespace content {

void HideAfterDelay::OnEnable() {
    // A notice shown again before it hid keeps its full time.
    CancelInvoke("Hide");
    Invoke(&HideAfterDelay::Hide, seconds, "Hide");
}

void HideAfterDelay::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace content
