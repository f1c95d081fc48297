#pragma once
#include <string>

#include "platform/engine/RunConfig.h"

namespace app {

// Reads every configuration file the run names (remote config, ads sandbox, device profile,
// build settings) before the game starts. Returns "" when all can be used, else one line naming
// the flag, the file and what is wrong with it. Files not named are not checked: the shipped
// defaults apply to them.
std::string CheckConfigFiles(const engine::RunConfig& config);

}  // namespace app
