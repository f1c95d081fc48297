// End to end: the game binary plays whole sessions headless on the virtual clock.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "tests/support/Harness.h"

namespace {

struct Session {
    int exitCode = -1;
    std::string output;
};

// Sessions name their seed, so that a failing run can be played again exactly.
constexpr const char* kSeed = " --seed 2024";

Session Launch(const std::string& args) {
    std::string cmd = std::string(RICKSHAW_BINARY) + " --headless --fast " + args + " 2>&1";
    Session r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

Session Rickshaw(const std::string& args) { return Launch(args + kSeed); }

std::string SeedLine(const std::string& output) {
    size_t at = output.find("random seed: ");
    return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
}

// Reads the settings store a finished run left in `dir`.
int StoredInt(const std::string& dir, const std::string& key) {
    engine::World::Install(std::make_unique<engine::World>(std::make_unique<engine::VirtualClock>()));
    engine::Application::SetPersistentDataPath(dir);
    int v = engine::Settings::GetInt(key, -1);
    engine::World::Uninstall();
    return v;
}

class AutoplayTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/rickshaw-e2e-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(AutoplayTest, CareerLevelOneIsCompletedAndPaid) {
    Session r = Rickshaw("--autoplay career:1 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene: GamePlay"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("UnlockLevels: 1 -> 2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("end: goal reached"), std::string::npos) << r.output;
    EXPECT_EQ(StoredInt(dir, "UnlockLevels"), 2);
    EXPECT_GE(StoredInt(dir, "Cash"), 100);  // the fare, and the coins picked up on the way
}

TEST_F(AutoplayTest, EndlessRunPlaysAndGoesHome) {
    Session r = Rickshaw("--autoplay endless:45 --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("scene: Rozarov Edazo"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("endless: 45 s played"), std::string::npos) << r.output;
}

TEST_F(AutoplayTest, TourWalksTheWholeGame) {
    {
        // Cash for vehicle 1 (4000), granted through the settings file of the data folder.
        engine::World::Install(std::make_unique<engine::World>(std::make_unique<engine::VirtualClock>()));
        engine::Application::SetPersistentDataPath(dir);
        engine::Settings::SetInt("Cash", 3500);
        ASSERT_TRUE(engine::Settings::Save());
        engine::World::Uninstall();
    }
    Session r = Rickshaw("--autoplay tour --data-dir " + dir);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const char* expected : {"scene: MainMenu", "ad shown: rewarded", "cash: 3500 -> 4500", "press: Buy",
                                 "scene: GamePlay", "UnlockLevels: 1 -> 2", "scene: Rozarov Edazo",
                                 "end: goal reached"})
        EXPECT_NE(r.output.find(expected), std::string::npos) << expected << "\n" << r.output;
    EXPECT_EQ(StoredInt(dir, "G1"), 1);
    EXPECT_EQ(StoredInt(dir, "SelectedRCCVehicle"), 1);
}

TEST_F(AutoplayTest, EveryLaunchDrawsItsOwnSeedUnlessOneIsGiven) {
    const std::string first = SeedLine(Launch("--frames 2 --data-dir " + dir).output);
    const std::string second = SeedLine(Launch("--frames 2 --data-dir " + dir).output);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(SeedLine(Launch("--frames 2 --seed 77 --data-dir " + dir).output), "random seed: 77");
    Session pilot = Rickshaw("--autoplay endless:2 --data-dir " + dir);
    EXPECT_NE(pilot.output.find("(seed 2024)"), std::string::npos) << pilot.output;
}

// Refused before the first frame; the world the run set up is still torn down in order (a
// sanitizer build fails here on a use after free).
TEST_F(AutoplayTest, UnknownModeOrSceneIsRefused) {
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--autoplay flying", "unknown autoplay mode"},
        {"--scene Nowhere", "no scene named 'Nowhere'"},
    };
    for (const Case& c : cases) {
        Session r = Rickshaw(c.args + " --data-dir " + dir);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

}  // namespace
