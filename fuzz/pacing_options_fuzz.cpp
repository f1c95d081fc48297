// libFuzzer target: the pacing lab's command line (app::pacing::PacingOptions::Parse), one
// argument per line. Accepted numbers are finite and within their ranges.
// Build and run with fuzz/fuzz.sh (fuzz/README.md).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/pacing/PacingOptions.h"
#include "fuzz/FuzzArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = FuzzArgs(data, size);
    const app::pacing::PacingOptions o = app::pacing::PacingOptions::Parse(args);
    if (!o.error.empty() || o.help) return 0;
    if (o.sessions < 1 || o.sessions > 1000) std::abort();
    if (!std::isfinite(o.minutes) || !(o.minutes > 0) || o.minutes > 600) std::abort();
    if (o.jobs < 0 || o.jobs > 256) std::abort();
    return 0;
}
