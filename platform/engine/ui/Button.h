#pragma once
// TEMPORARY stand-in until the ui branch is merged.
#include <functional>
#include <vector>
#include "platform/engine/Behaviour.h"
namespace engine {
class Button : public Behaviour {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
};
}
