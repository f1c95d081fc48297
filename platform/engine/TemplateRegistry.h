#pragma once
#include <map>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/engine/Templates.h"

namespace engine {

// The templates of one run: how each is built, and the trees built so far.
struct TemplateRegistry : System {
    std::map<std::string, Templates::Builder> builders;
    std::map<std::string, Ref<SceneObject>> built;
};

}  // namespace engine
