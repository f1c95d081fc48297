#pragma once

namespace app {

// What `rickshaw --version` prints: the project version and the commit the binary was built
// from ("-modified" when the work tree had changes). Written by cmake/BuildInfo.cmake.
struct BuildInfo {
    static const char* version();
    static const char* commit();
};

}  // namespace app
