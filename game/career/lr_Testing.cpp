#include "game/career/lr_Testing.h"

#include "game/career/lr_LineController.h"

void lr_Testing::Start() {
    line->SetUpLine(points);
}
