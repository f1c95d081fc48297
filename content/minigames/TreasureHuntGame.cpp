/*
 * Start fixes the content of each chest before the player chooses, and Open reveals one chest,
 * pays it and uses up a pick. After the last pick the remaining chests are disabled and the total
 * is shown.
 */
#include "content/minigames/TreasureHuntGame.h"

#include <string>

#include "content/common/UiControls.h"
#include "content/common/UiKit.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

// Draws are independent, so one pool entry can land in several chests. An empty pool leaves them
// all at zero.
void TreasureHuntGame::Start() {
    hidden_.clear();
    for (size_t i = 0; i < chests.size(); ++i)
        hidden_.push_back(
            prizePool.empty() ? 0 : prizePool[engine::Random::Range(0, static_cast<int>(prizePool.size()))]);
    Say("Open " + std::to_string(picksLeft_) + " chests");
}

void TreasureHuntGame::Open(int chest) {
    if (picksLeft_ <= 0 || chest < 0 || chest >= static_cast<int>(hidden_.size())) return;
    engine::Button* button = chests[chest].get();
    // A disabled button marks a chest as opened, so pressing it again costs no pick.
    if (!button || !button->interactable) return;
    button->interactable = false;
    const int prize = hidden_[chest];
    if (engine::Text* label = content::ui::ButtonLabel(button))
        label->text = prize > 0 ? std::to_string(prize) : "EMPTY";
    if (auto* face = button->GetComponent<engine::Image>())
        face->color = prize > 0 ? content::ui::palette::kGold : content::ui::palette::kButtonDark;
    // Paid per chest, so closing the screen early keeps what was found.
    Award(prize);
    won_ += prize;
    --picksLeft_;
    if (picksLeft_ > 0) {
        Say("Open " + std::to_string(picksLeft_) + " more");
    } else {
        for (auto& c : chests)
            if (c) c->interactable = false;
        Say("You found " + std::to_string(won_) + " cash!");
    }
}
