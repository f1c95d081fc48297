// Ten minutes of the endless run on the virtual clock: resident memory sampled every simulated
// minute must not grow beyond 5 % after the first minute, and nothing unexpected is logged.
// The hour-long run is scripts/soak.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/GameProcess.h"

namespace {

TEST(SoakTest, TenMinutesOfEndlessRunKeepMemoryFlat) {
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
