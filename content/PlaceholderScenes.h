#pragma once

namespace engine {
class Scene;
}

namespace content {

// PLACEHOLDERS for the career and endless scenes until their own builders are in the build
// list: a screen that names the mode and leads back, so that the menus can be walked end to end.
void BuildGamePlayPlaceholder(engine::Scene& scene);      // "GamePlay": back to "CarSelection"
void BuildRozarovEdazoPlaceholder(engine::Scene& scene);  // "Rozarov Edazo": home to build index 1

}  // namespace content
