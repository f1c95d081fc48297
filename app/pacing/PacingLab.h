#pragma once
#include <string>
#include <vector>

namespace app::pacing {

// `rickshaw pacing`: plays player sessions against one remote configuration (or two, side by
// side) and reports what those players saw of the ads.
class PacingLab {
public:
    // Exit code: 0 report written, 1 some session crashed or timed out, 2 usage or configuration
    // error (nothing was played).
    static int Main(const std::vector<std::string>& args);
};

}  // namespace app::pacing
