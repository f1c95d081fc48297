/*
 * Measures a run against the cash and z position recorded in Start. Until the panel is active in
 * the hierarchy, Update adds play time and refreshes the counter. Tell then fills the labels and
 * stores a longer distance, and its flag turns later updates into no-ops.
 */
#include "game/endless/RunSummary.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/endless/EndlessContract.h"
#include "game/shell/GameKeys.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Text.h"

namespace {
// Fractions are dropped and minutes never roll into hours: 125.7 reads "2:05", 3600 reads "60:00".
std::string Clock(float seconds) {
    const int s = static_cast<int>(seconds);
    const std::string ss = std::to_string(s % 60);
    return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" + ss : ss);
}
}  // namespace

void RunSummary::Start() {
    // Set by the scene; a missing one is named once here.
    Required(panel, "panel");
    Required(coins, "coins");
    Required(distance, "distance");
    Required(best, "best");
    if (!runner)
        if (auto* r = engine::FindObjectOfType<RunnerContract>()) runner = r->transform();
    startCash_ = engine::Settings::GetInt(GameKeys::kCash, 0);
    startZ_ = runner ? runner->position().z : 0.0f;
    Count();
}

int RunSummary::earned() const {
    // Cash that falls below the starting amount counts as 0, not as a loss.
    return std::max(0, engine::Settings::GetInt(GameKeys::kCash, 0) - startCash_);
}

float RunSummary::driven() const {
    return runner ? std::max(0.0f, runner->position().z - startZ_) : 0.0f;
}

void RunSummary::Update() {
    if (told_) return;
    if (panel && panel->activeInHierarchy()) {
        Tell();
        return;
    }
    played_ += engine::Time::deltaTime();  // stands still while paused
    Count();
}

void RunSummary::Count() {
    if (!counter) return;
    const int metres = static_cast<int>(std::floor(driven()));
    // The initial -1 matches no distance, so the call from Start already writes "0 m".
    if (metres == counted_) return;  // a new text only when the figure changes
    counted_ = metres;
    counter->text = std::to_string(metres) + " m";
}

void RunSummary::Tell() {
    told_ = true;
    const int metres = static_cast<int>(std::floor(driven()));
    // Read before the store is updated, because the label below compares with the old record;
    // equalling it is not a new best.
    const int previous = engine::Settings::GetInt(kBestKey, 0);
    if (metres > previous) engine::Settings::SetInt(kBestKey, metres);
    if (coins) coins->text = "COINS THIS RUN  +" + std::to_string(earned());
    if (distance) distance->text = "DISTANCE  " + std::to_string(metres) + " m  in  " + Clock(played_);
    if (best)
        best->text = metres > previous ? "NEW BEST RUN!" : "BEST RUN  " + std::to_string(previous) + " m";
}
