#pragma once
#include <functional>
#include <string>

#include "platform/engine/SceneObject.h"

namespace engine {

// Object templates ("prefabs"): trees built once on first use and held, never running, in the
// hidden template scene. Instantiate copies them; they can be inspected as they are.
class Templates {
public:
    using Builder = std::function<void(SceneObject& root)>;

    static void Register(const std::string& name, Builder build);
    static SceneObject* Get(const std::string& name);  // builds on first use; null if unknown
    static bool Has(const std::string& name);
};

}  // namespace engine
