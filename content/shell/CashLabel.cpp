/*
 * Mirrors the stored cash into a text label.
 */
#include "content/shell/CashLabel.h"

#include <string>

#include "game/shell/GameKeys.h"
#include "platform/engine/Settings.h"
#include "platform/engine/ui/Text.h"

void CashLabel::Start() {
    Update();
}

void CashLabel::Update() {
    const int cash = engine::Settings::GetInt(GameKeys::kCash);
    // An empty label is filled even when the amount equals shown_.
    if (!label || (cash == shown_ && !label->text.empty())) return;
    shown_ = cash;
    label->text = std::to_string(cash);
}
