#pragma once

namespace engine {
class Scene;
}

namespace content {

// "Rozarov Edazo": the endless five-lane traffic run.
void BuildRozarovEdazo(engine::Scene& scene);

}  // namespace content
