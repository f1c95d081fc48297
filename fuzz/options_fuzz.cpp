// libFuzzer target: the game's command line (app::Options::Parse), one argument per line. Any
// arguments give options or an error; accepted numbers are finite and within their ranges.
// Build and run with fuzz/fuzz.sh (fuzz/README.md).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/Options.h"
#include "app/autopilot/SessionPlan.h"
#include "fuzz/FuzzArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const app::Options o = app::Options::Parse(FuzzArgs(data, size));
    if (!o.error.empty()) return 0;
    if (o.seconds && !(std::isfinite(*o.seconds) && *o.seconds >= 0 && *o.seconds <= app::kMaxRunSeconds))
        std::abort();
    if (o.frames && *o.frames < 0) std::abort();
    if (o.width < 320 || o.height < 200 || o.width > 16384 || o.height > 16384) std::abort();
    if (!o.adEvents.empty() && o.autoplay.empty()) std::abort();
    (void)o.ToRunConfig();
    return 0;
}
