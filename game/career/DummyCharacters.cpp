#include "game/career/DummyCharacters.h"

#include "game/shell/MainMenu.h"

void DummyCharacters::Start() {
    instance = this;
    Driver->SetActive(MainMenu::driver);
}
