#include "app/autopilot/Controls.h"

#include "platform/engine/ObjectApi.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UIAutomation.h"

namespace app {

engine::Button* Controls::FindButton(const std::string& name) {
    engine::Button* fallback = nullptr;
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
        if (b->name() != name || !b->IsInteractable()) continue;
        if (engine::UIAutomation::IsReachable(*b)) return b;
        if (!fallback) fallback = b;
    }
    return fallback;
}

bool Controls::Press(engine::Button& button) {
    return engine::UIAutomation::Press(button);
}

bool Controls::IsReachable(const std::string& name) {
    engine::Button* b = FindButton(name);
    return b && engine::UIAutomation::IsReachable(*b);
}

bool Controls::Press(const std::string& name) {
    // Only a button a finger can reach is tapped: a tap on a covered one would land on whatever
    // covers it.
    return IsReachable(name) && Press(*FindButton(name));
}

}  // namespace app
