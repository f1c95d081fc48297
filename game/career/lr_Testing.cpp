#include "game/career/lr_Testing.h"

#include "game/career/lr_LineController.h"

void lr_Testing::Start() {
    // Set by the scene; a missing one is named once here.
    RequiredEach(points, "points");
    Required(line, "line");
    line->SetUpLine(points);
}
