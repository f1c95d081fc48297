#pragma once
#include <string>
#include <vector>

#include "platform/engine/RunConfig.h"

namespace app {

// Reads every configuration file the run names (remote config, ads sandbox, device profile,
// build settings) before the game starts. Returns "" when all can be used, else one line naming
// the flag, the file and what is wrong with it. Files not named are not checked: the shipped
// defaults apply to them.
std::string CheckConfigFiles(const engine::RunConfig& config);

// The files found through $RICKSHAW_CONFIG_DIR (those no flag names) are checked the same way,
// but do not stop the start: one line for each that cannot be used, which the game then
// replaces with its defaults. Empty when the variable is not set or all are good.
std::vector<std::string> CheckConfigFolder(const engine::RunConfig& config);

}  // namespace app
