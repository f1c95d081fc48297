#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/QualitySettings.h"
#include "platform/engine/RunConfig.h"

namespace app {

// Command-line options of the rickshaw executable.
struct Options {
    bool headless = false;
    bool fast = false;  // virtual clock, as fast as the CPU allows
    bool verbose = false;
    bool uncapped = false;  // window mode: no vsync, no frame cap
    bool help = false;
    bool version = false;
    int width = 1280, height = 720;  // window size (--size WxH)
    std::optional<float> dpi;        // the screen's density, over the display's
    std::optional<int64_t> frames;
    std::optional<double> seconds;  // game time
    std::optional<uint32_t> seed;
    std::optional<engine::QualityLevel> quality;  // for this run, over the stored choice
    bool qualityAuto = false;                     // the governor's level for this run
    std::string dataDir;
    std::string scene;  // start in this scene instead of build index 0
    std::string autoplay;
    std::string screenshot;
    std::string remoteConfig;
    std::string adsSandbox;
    std::string deviceProfile;
    std::string navCache;
    std::string buildSettings;
    std::string adEvents;  // --ad-events: JSON lines of the autopilot session's ad events
    std::string error;     // set when the command line could not be read

    static Options Parse(const std::vector<std::string>& args);
    // The help text; `scenes` are the names --scene accepts.
    static std::string Usage(const std::vector<std::string>& scenes);
    // The run configuration these options ask for.
    engine::RunConfig ToRunConfig() const;
};

}  // namespace app
