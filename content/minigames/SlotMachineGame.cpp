/*
 * Spin draws the final symbol of each reel at once; Update then cycles the shown symbols on
 * unscaled time, halts the reels from first to last and pays when the last has stopped. The pulled
 * flag is never cleared here, so a second pull does nothing.
 */
#include "content/minigames/SlotMachineGame.h"

#include <algorithm>
#include <string>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

// Counts for each stop how many stops equal it, itself included, and keeps the highest. Stops 2,
// 5, 2 count 2, 1, 2 and pay 50; no stops pay 0.
int SlotMachineGame::Payout(const std::vector<int>& stops) {
    int best = 0;
    for (size_t i = 0; i < stops.size(); ++i) {
        int same = 0;
        for (int s : stops) same += s == stops[i];
        best = std::max(best, same);
    }
    if (best >= 3) return kThreeAlike;
    if (best == 2) return kTwoAlike;
    return 0;
}

void SlotMachineGame::Spin() {
    if (pulled_ || reels.empty() || symbols.empty()) return;
    pulled_ = true;
    if (spinButton) spinButton->interactable = false;
    stops_.clear();
    for (size_t i = 0; i < reels.size(); ++i)
        stops_.push_back(engine::Random::Range(0, static_cast<int>(symbols.size())));
    elapsed_ = 0;
    spinning_ = true;
    Say("...");
}

void SlotMachineGame::Update() {
    if (!spinning_) return;
    elapsed_ += engine::Time::unscaledDeltaTime();
    const int n = static_cast<int>(symbols.size());
    const int tick = static_cast<int>(elapsed_ / 0.06f);  // a new symbol every 60 ms while a reel turns
    bool allStopped = true;
    for (size_t i = 0; i < reels.size(); ++i) {
        // Three reels stop at 1.0, 1.5 and 2.0 seconds.
        const bool stopped = elapsed_ >= kFirstStop + kStopSpacing * static_cast<float>(i);
        allStopped = allStopped && stopped;
        // Each reel runs two symbols ahead of the one before: at tick 5 with 6 symbols, reel 0
        // shows 5 and reel 1 shows 1.
        if (reels[i]) reels[i]->text = symbols[stopped ? stops_[i] : (tick + static_cast<int>(i) * 2) % n];
    }
    if (!allStopped) return;
    spinning_ = false;
    const int won = Payout(stops_);
    Award(won);
    Say(won > 0 ? "You won " + std::to_string(won) + " cash!" : "No luck this time");
}
