#pragma once

namespace content {

// Number of career levels: the level selection's buttons and the career scene's levels (and
// every per-level array of the career controller) must agree on it.
inline constexpr int kCareerLevelCount = 10;

}  // namespace content
