#pragma once
#include <string>

#include "platform/engine/Behaviour.h"

// Opens a scene from a control, at once and replacing the current one: by name, or by build
// index when the name is empty.
class SceneLink : public engine::Behaviour {
public:
    std::string sceneName;
    int buildIndex = -1;

    void Open();
};
