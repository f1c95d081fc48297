#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector2.h"

namespace engine {

class Text;

// Sizes its object's rectangle to the preferred size of its text: a Text on the same object,
// else the first active Text below it, plus `padding` (total extra width and height). The
// UI applies every fitter before pointer events and drawing; SetLayoutHorizontal and
// SetLayoutVertical apply one axis at once.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    Vector2 padding;

    void SetLayoutHorizontal();
    void SetLayoutVertical();

    void OnEnable() override;
    void OnDisable() override;

private:
    Text* Source() const;
    void Fit(int axis);
};

}  // namespace engine
