#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app::pacing {

// Command line of `rickshaw pacing`.
struct PacingOptions {
    std::string remoteConfig;  // required: the configuration under study
    std::string against;       // optional: a second configuration compared with it
    int sessions = 20;         // per player profile (and configuration)
    double minutes = 15;       // of play per session
    uint32_t seed = 1;
    std::string out = "pacing-report.html";
    int jobs = 0;                       // 0: one per core
    std::vector<std::string> profiles;  // empty: every profile
    bool help = false;
    std::string error;

    static PacingOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace app::pacing
