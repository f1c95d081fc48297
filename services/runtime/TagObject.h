#pragma once
#include <string>

#include "platform/engine/Behaviour.h"

namespace Tarnwick::Quality {

// Puts its object into the tag registry while it is enabled.
class TagObject : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    // Moves the object from `mTag` to `newTag` in the registry; the scene tag is the caller's.
    void TagChanged(const std::string& newTag);

    std::string mTag;  // the tag under which the object was last registered
};

}  // namespace Tarnwick::Quality
