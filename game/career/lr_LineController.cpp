/*
 * SetUpLine sizes the renderer and copies the list of points; Update then writes their current
 * positions at the same indices, so the line follows points that move.
 */
#include "game/career/lr_LineController.h"

#include "platform/engine/LineRenderer.h"
#include "platform/engine/SceneObject.h"

void lr_LineController::Awake() {
    lr = GetComponent<engine::LineRenderer>();
}

void lr_LineController::SetUpLine(const std::vector<engine::Ref<engine::Transform>>& linePoints) {
    lr->SetPositionCount(static_cast<int>(linePoints.size()));
    points = linePoints;
}

void lr_LineController::Update() {
    for (size_t i = 0; i < points.size(); ++i) lr->SetPosition(static_cast<int>(i), points[i]->position());
}
