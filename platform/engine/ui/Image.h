#pragma once
// TEMPORARY stand-in until the ui branch is merged.
#include <algorithm>
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
namespace engine {
class Image : public Behaviour {
public:
    Color color;
    float fillAmount() const { return fill_; }
    void SetFillAmount(float v) { fill_ = std::clamp(v, 0.0f, 1.0f); }
private:
    float fill_ = 1.0f;
};
}
