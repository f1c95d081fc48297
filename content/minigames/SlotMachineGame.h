#pragma once
#include <vector>

#include "content/minigames/MiniGame.h"

namespace engine {
class Button;
}

// Three reels of symbols that stop one after the other; three alike pay the most, two alike a
// little.
class SlotMachineGame : public MiniGame {
public:
    static constexpr int kThreeAlike = 300;
    static constexpr int kTwoAlike = 50;
    static constexpr float kFirstStop = 1.0f;  // real seconds after the pull
    static constexpr float kStopSpacing = 0.5f;

    std::vector<engine::Ref<engine::Text>> reels;
    std::vector<std::string> symbols;
    engine::Ref<engine::Button> spinButton;

    void Spin();  // bound to the lever; one pull per opening
    void Update() override;

    bool spinning() const { return spinning_; }
    // Cash for a set of stopped symbols (indexes into `symbols`).
    static int Payout(const std::vector<int>& stops);

private:
    bool spinning_ = false;
    bool pulled_ = false;
    float elapsed_ = 0;
    std::vector<int> stops_;
};
