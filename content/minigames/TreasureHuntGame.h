#pragma once
#include <vector>

#include "content/minigames/MiniGame.h"

namespace engine {
class Button;
}

// A grid of chests with prizes hidden in them, drawn when the screen opens; the player opens a
// few of them and keeps what they hold.
class TreasureHuntGame : public MiniGame {
public:
    static constexpr int kPicks = 3;

    std::vector<engine::Ref<engine::Button>> chests;
    std::vector<int> prizePool;  // drawn from at start, one per chest

    void Start() override;
    void Open(int chest);  // bound to each chest with its index

    int picksLeft() const { return picksLeft_; }
    int won() const { return won_; }
    const std::vector<int>& hidden() const { return hidden_; }

private:
    std::vector<int> hidden_;
    int picksLeft_ = kPicks;
    int won_ = 0;
};
