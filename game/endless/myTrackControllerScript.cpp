#include "game/endless/myTrackControllerScript.h"

void myTrackControllerScript::Start() {
    // Set by the scene; a missing one is named once here.
    RequiredEach(myRoad, "myRoad");
}
