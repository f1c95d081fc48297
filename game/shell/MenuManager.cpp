#include "game/shell/MenuManager.h"

#include "platform/engine/ResetRegistry.h"

int32_t MenuManager::checklevel = 0;

namespace {
const bool kResetRegistered = engine::ResetRegistry::Add([] { MenuManager::checklevel = 0; });
}  // namespace
