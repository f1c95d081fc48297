#include "app/autopilot/Controls.h"

#include "platform/engine/FoundObjects.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/UIAutomation.h"

namespace app {

engine::Button* Controls::FindButton(const std::string& name) {
    // Asked for every frame by the plans: the buttons are found again only when objects are added.
    static engine::FoundObjects<engine::Button> buttons;
    engine::Button* fallback = nullptr;
    engine::Button* reachable = buttons.FirstWhere([&](engine::Button& b) {
        if (b.name() != name || !b.IsInteractable()) return false;
        if (engine::UIAutomation::IsReachable(b)) return true;
        if (!fallback) fallback = &b;
        return false;
    });
    return reachable ? reachable : fallback;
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
