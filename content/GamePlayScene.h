#pragma once

namespace engine {
class Scene;
}

namespace content {

// "GamePlay": the career city with every career level; the level controller turns it into
// the level picked in the level selection (MenuManager::checklevel).
void BuildGamePlay(engine::Scene& scene);

// The object templates the career scene copies (route arrow, decoration). BuildGamePlay
// registers them itself when they are missing.
void RegisterGamePlayTemplates();

}  // namespace content
