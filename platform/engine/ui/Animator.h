#pragma once
// TEMPORARY stand-in until the ui branch is merged.
#include <string>
#include <vector>
#include "platform/engine/Behaviour.h"
namespace engine {
class Animator : public Behaviour {
public:
    void Play(const std::string& state) { played.push_back(state); }
    std::vector<std::string> played;
};
}
