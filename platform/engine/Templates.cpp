/*
 * Keeps named builders and the object trees they produce in a registry belonging to the current
 * world. A tree is built at the first request for its name, inside the world's template scene, and
 * later requests return the same tree.
 */
#include "platform/engine/Templates.h"

#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/TemplateRegistry.h"
#include "platform/engine/World.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {
TemplateRegistry& Registry() {
    return CurrentWorld::System<TemplateRegistry>();
}
}  // namespace

void Templates::Register(const std::string& name, Builder build) {
    Registry().builders[name] = std::move(build);
}

bool Templates::Has(const std::string& name) {
    return Registry().builders.count(name) > 0;
}

SceneObject* Templates::Get(const std::string& name) {
    TemplateRegistry& r = Registry();
    // A reference that tests false counts as not built, and the tree is made again.
    if (auto it = r.built.find(name); it != r.built.end() && it->second) return it->second.get();
    auto b = r.builders.find(name);
    if (b == r.builders.end()) {
        Log::Error("Unknown template '" + name + "'");
        return nullptr;
    }
    World& world = CurrentWorld::Get();
    SceneManager& sm = world.scenes();
    // Saved and put back afterwards, since a template may be requested while another scene, or
    // another template, is being built.
    Scene* previous = sm.building;
    sm.building = world.templateScene();
    world.BeginDeferAwake();
    SceneObject* root = SceneObject::Create(name);
    b->second(*root);
    world.EndDeferAwake();
    sm.building = previous;
    r.built[name] = Ref<SceneObject>(root);
    return root;
}

}  // namespace engine
