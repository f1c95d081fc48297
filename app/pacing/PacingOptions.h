#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app::pacing {

// Command line of `rickshaw pacing`.
struct PacingOptions {
    std::string remoteConfig;                             // required: the configuration under study
    std::string against;                                  // optional: a second configuration compared with it
    int sessions = 20;                                    // per player profile (and configuration)
    double minutes = 15;                                  // of play per session
    static constexpr uint32_t kMaxSeed = (1u << 20) - 1;  // session seeds stay distinct below it
    uint32_t seed = 1;
    std::string out = "pacing-report.html";
    int jobs = 0;                        // 0: one per core
    std::vector<std::string> profiles;   // empty: every profile
    bool strict = false;                 // intake warnings refuse the study
    std::string condition;               // the template condition whose values apply
    double lintGap = 10;                 // seconds: full-screen ads closer than this are listed
    std::map<std::string, double> ecpm;  // format -> revenue per 1000 shown; empty: the sandbox's paid values
    struct Sweep {
        std::string key;
        std::vector<std::string> values;
    };
    std::vector<Sweep> sweeps;
    bool help = false;
    std::string error;

    static PacingOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace app::pacing
