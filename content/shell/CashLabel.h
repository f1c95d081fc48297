#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}

// Keeps a label showing the stored "Cash", for screens whose own component does not write it
// (the showroom, where purchases change it).
class CashLabel : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;

    void Start() override;  // the stored cash from the first frame: a pulse on it is no change
    void Update() override;

private:
    int shown_ = -1;
};
