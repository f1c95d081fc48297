#pragma once
#include <memory>

#include "platform/engine/ui/Graphic.h"

namespace engine {

class Sprite;

// A sprite (or, without one, a plain rectangle) tinted by `color`. A Filled image shows the
// part given by fillAmount, growing along fillMethod from fillOrigin.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    using FillOrigin = int;

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // A plain image (no sprite, Simple) is drawn with corners of this radius (canvas units)
    // and, with dropShadow, a soft shadow below it: panels and buttons.
    float cornerRadius = 0;
    bool dropShadow = false;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
