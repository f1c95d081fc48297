#include "game/shell/MenuManager.h"

#include "platform/engine/ResetRegistry.h"

int MenuManager::checklevel = 0;

namespace {
// A fresh run (and every test world) starts at level index 0.
const bool kReset = engine::ResetRegistry::Add([] { MenuManager::checklevel = 0; });
}  // namespace
