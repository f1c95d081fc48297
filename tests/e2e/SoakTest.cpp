// Ten minutes of the endless run on the virtual clock: resident memory sampled every simulated
// minute must not grow beyond 5 % after the first minute, and nothing unexpected is logged.
// The hour-long run is scripts/soak.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(SoakTest, TenMinutesOfEndlessRunKeepMemoryFlat) {
    char tmpl[] = "/tmp/rickshaw-soak-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string cmd = std::string(RICKSHAW_BINARY) + " --headless --fast --autoplay endless:600 --seed 600 --data-dir " + dir +
                      " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int status = pclose(p);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;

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
