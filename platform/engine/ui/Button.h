#pragma once
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

// A push button: a press and a release over the same interactable button invoke onClick once.
class Button : public Selectable {
public:
    UIEvent<void()> onClick;

    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace engine
