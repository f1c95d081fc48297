#include "game/shell/MainMenu.h"

#include "platform/engine/ResetRegistry.h"

bool MainMenu::driver = false;

namespace {
const bool kResetRegistered = engine::ResetRegistry::Add([] { MainMenu::driver = false; });
}  // namespace
