#include "content/CarSelectionScene.h"

namespace content {

void BuildCarSelection(engine::Scene&) {}

}  // namespace content
