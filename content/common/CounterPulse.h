#pragma once
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}

namespace content {

// Makes a counter's change felt: when the label's text changes, the label swells and flashes
// towards `flash` for a moment, then settles back to its own size and colour.
class CounterPulse : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    float seconds = 0.35f;
    float growth = 1.35f;  // scale at the height of the pulse
    engine::Color flash = engine::Color::white();

    void Start() override;
    void Update() override;
    bool pulsing() const { return remaining_ > 0.0f; }

private:
    std::string shown_;
    engine::Color base_;
    float remaining_ = 0.0f;
};

}  // namespace content
