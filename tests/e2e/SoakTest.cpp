// Ten minutes of the endless run on the virtual clock: resident memory sampled every simulated
// minute must not grow beyond 5 % after the first minute, and nothing unexpected is logged.
// The hour-long run is scripts/soak.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"

namespace {

// AddressSanitizer holds freed blocks in a quarantine (256 MB) before reusing them, which reads
// as growth of the resident set; the game runs without it, so its heap is reused as in a plain
// build and growth means what it means there.
void WithoutSanitizerQuarantine() {
#if defined(__SANITIZE_ADDRESS__)
    const char* given = std::getenv("ASAN_OPTIONS");
    const std::string options =
        std::string(given ? given : "") + ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    setenv("ASAN_OPTIONS", options.c_str(), 1);
#endif
}

TEST(SoakTest, TenMinutesOfEndlessRunKeepMemoryFlat) {
    WithoutSanitizerQuarantine();
    e2e::TempDir dir("rickshaw-soak");
    // stderr is kept: a crash shows what the game said before it.
    e2e::Outcome r = e2e::Rickshaw("--headless --fast --autoplay endless:600 --seed 600", dir.path());
    const std::string& out = r.out;
    ASSERT_EQ(r.exitCode, 0) << out << "\nstderr:\n" << r.err;

    std::vector<double> samples;
    std::regex memory(R"(memory: ([0-9.]+) MB resident)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), memory); it != std::sregex_iterator(); ++it)
        samples.push_back(std::stod((*it)[1]));
    ASSERT_GE(samples.size(), 10u) << out;
    double afterFirstMinute = samples[1];
    for (size_t i = 2; i < samples.size(); ++i)
        EXPECT_LE(samples[i], afterFirstMinute * 1.05) << "minute " << i << " of\n" << out;
    EXPECT_NE(out.find("errors: 0"), std::string::npos) << out;
}

}  // namespace
