#pragma once
// TEMPORARY stand-in until the ui branch is merged.
#include <memory>
#include <vector>
#include "platform/engine/Behaviour.h"
namespace engine {
class AudioClip {};
class AudioSource : public Behaviour {
public:
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip) { shots.push_back(clip); }
    std::vector<std::shared_ptr<AudioClip>> shots;
};
}
