#pragma once
#include <vector>

#include "content/minigames/MiniGame.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

// A prize wheel: a light runs round the segments, slows down and stops on the prize.
class LuckyWheelGame : public MiniGame {
public:
    static constexpr float kSpinSeconds = 3.0f;

    std::vector<engine::Ref<engine::Image>> segments;  // in order round the wheel
    std::vector<int> prizes;                           // cash per segment
    engine::Ref<engine::Button> spinButton;

    void Spin();  // bound to the spin button; one spin per opening
    void Update() override;

    bool spinning() const { return spinning_; }
    int landed() const { return target_; }

private:
    void Light(int segment);
    bool spinning_ = false;
    float elapsed_ = 0;
    int start_ = 0;
    int steps_ = 0;  // segments the light passes before it stops
    int target_ = -1;
};
