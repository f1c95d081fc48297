#pragma once

namespace content {

// Registers the game's scenes (in build-index order) and object templates.
void InstallBuildList();

}  // namespace content
