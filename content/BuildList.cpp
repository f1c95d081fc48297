#include "content/BuildList.h"

#include "platform/engine.h"

namespace content {

namespace {
// Stand-in start-up scene until the game shell's scenes exist.
class PlaceholderStart : public engine::Behaviour {
public:
    void Start() override { engine::Log::Info("Placeholder scene started"); }
};
}  // namespace

void InstallBuildList() {
    engine::SceneManager::SetBuildList({
        {"Placeholder", [](engine::Scene&) { engine::SceneObject::Create("Placeholder")->AddComponent<PlaceholderStart>(); }},
    });
}

}  // namespace content
