#include "game/career/DummyCharacters.h"

#include "game/shell/MainMenu.h"

void DummyCharacters::Start() {
    // Set by the scene; a missing one is named once here.
    RequiredEach(Dummys, "Dummys");
    Required(Driver, "Driver");
    instance = this;
    Driver->SetActive(MainMenu::driver);
}
