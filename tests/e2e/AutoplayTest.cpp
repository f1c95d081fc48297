// End to end: the game binary plays whole sessions headless on the virtual clock, each from a
// clean data folder and the shipped configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/WorldScope.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Harness.h"

namespace {

using e2e::Outcome;

// Sessions name their seed, so that a failing run can be played again exactly.
constexpr const char* kSeed = " --seed 2024";

Outcome Launch(const std::string& args, const std::string& dir) {
    return e2e::Rickshaw("--headless --fast " + args, dir);
}

Outcome Autoplay(const std::string& args, const std::string& dir) {
    return Launch(args + kSeed, dir);
}

std::string SeedLine(const Outcome& r) {
    const std::string all = r.out + r.err;
    size_t at = all.find("random seed: ");
    return at == std::string::npos ? std::string() : all.substr(at, all.find('\n', at) - at);
}

// Reads the settings store a finished run left in `dir`.
int StoredInt(const std::string& dir, const std::string& key) {
    engine::RunConfig config;
    config.dataDir = dir;
    engine::WorldScope scope(std::make_unique<engine::VirtualClock>(), config);
    return engine::Settings::GetInt(key, -1);
}

void ExpectLines(const Outcome& r, std::initializer_list<const char*> lines) {
    for (const char* expected : lines)
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

class AutoplayTest : public ::testing::Test {
protected:
    e2e::TempDir dir;
};

TEST_F(AutoplayTest, CareerLevelOneIsCompletedAndPaid) {
    Outcome r = Autoplay("--autoplay career:1", dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    ExpectLines(r, {"scene: GamePlay", "UnlockLevels: 1 -> 2", "end: goal reached"});
    EXPECT_EQ(StoredInt(dir.path(), "UnlockLevels"), 2);
    EXPECT_GE(StoredInt(dir.path(), "Cash"), 100);  // the fare, and the coins picked up on the way

    // The ads as a player meets them, in this order: the banner on the menus (the networks'
    // start withdraws the first screen's request), a trip to another window and the resume
    // ad on coming back, the banner withdrawn while driving.
    size_t at = 0;
    for (const char* expected : {"banner requested on CarSelection", "banner requested on LevelSelection",
                                 "banner on screen: ", "focus: lost", "focus: back",
                                 "ad shown: ", "scene: GamePlay", "banner withdrawn on GamePlay"}) {
        size_t found = r.out.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << " after offset " << at << "\n" << r.out;
        at = found;
    }
    EXPECT_EQ(r.out.find("banner on screen", at), std::string::npos) << "a banner while driving\n" << r.out;
}

// A fresh store has only level 1 open: the autopilot plays its way up to the level asked for.
TEST_F(AutoplayTest, LockedLevelIsReachedByPlayingTheLevelsBeforeIt) {
    Outcome r = Autoplay("--autoplay career:3", dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    ExpectLines(
        r, {"level 3 is locked (UnlockLevels 1), so levels 1 to 2 are played first", "UnlockLevels: 1 -> 2",
            "UnlockLevels: 2 -> 3", "UnlockLevels: 3 -> 4", "end: goal reached"});
}

TEST_F(AutoplayTest, EndlessRunPlaysAndGoesHome) {
    Outcome r = Autoplay("--autoplay endless:45", dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    ExpectLines(r, {"scene: Rozarov Edazo", "endless: 45 s played", "end: goal reached"});
}

// The run lasts its game time to the frame, however long: the autopilot reads the engine's
// double clock instead of summing frame times (the frames spent pressing keys count too).
TEST_F(AutoplayTest, EndlessRunLastsExactlyItsSeconds) {
    Outcome r = Autoplay("--autoplay endless:600", dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // "[  607.07 s] endless: 600 s played in 1 run(s)": the moment of a transcript line.
    auto at = [&](const std::string& line) {
        const size_t found = r.out.find("] " + line);
        if (found == std::string::npos) return -1.0;
        const size_t open = r.out.rfind('[', found);
        return std::stod(r.out.substr(open + 1, found - open - 1));
    };
    const double start = at("scene: Rozarov Edazo"), end = at("endless: 600 s played");
    ASSERT_GE(start, 0) << r.out;
    ASSERT_GE(end, 0) << r.out;
    // Game time: a full-screen ad holds the clock (the launch ad may come up as the run loads).
    double underAds = 0, shownAt = -1;
    for (size_t line = 0; line < r.out.size();) {
        const size_t next = r.out.find('\n', line);
        const std::string text =
            r.out.substr(line, next == std::string::npos ? std::string::npos : next - line);
        line = next == std::string::npos ? r.out.size() : next + 1;
        if (text.size() < 2 || text[0] != '[') continue;
        const double t = std::stod(text.substr(1));
        if (text.find("] ad shown: ") != std::string::npos) shownAt = t;
        if (text.find("] ad closed: ") != std::string::npos && shownAt >= 0) {
            underAds += std::max(0.0, std::min(t, end) - std::max(shownAt, start));
            shownAt = -1;
        }
    }
    EXPECT_NEAR(end - start - underAds, 600.0, 0.1) << r.out;
}

// The shipped career level answers a crash: the session's goal is the level's crash feedback
// reporting the impact.
TEST_F(AutoplayTest, CrashIntoABuildingIsFeltInTheCareerLevel) {
    Outcome r = Autoplay("--autoplay crash", dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    ExpectLines(r, {"scene: GamePlay", "drive: full throttle", "crash: sparks and a camera shake",
                    "end: goal reached - crashed into a building"});
}

// The shipped career level's pause card shows the rectangle banner clear of its buttons.
TEST_F(AutoplayTest, PausingTheCareerLevelShowsTheRectangleBannerClearOfTheButtons) {
    Outcome r = Autoplay("--autoplay pause", dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    ExpectLines(r, {"scene: GamePlay", "press: PauseButton",
                    "end: goal reached - career level 1 paused, the rectangle banner clear"});
}

// From nothing: the tour earns the price of vehicle 1 with rewarded videos before it buys it.
// With the log kept on, no scene it passes through leaves a reference unset.
TEST_F(AutoplayTest, TourWalksTheWholeGameFromAFreshStore) {
    Outcome r = Autoplay("--autoplay tour --verbose", dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ((r.out + r.err).find("Missing reference"), std::string::npos) << r.out << r.err;
    ExpectLines(
        r, {"scene: MainMenu", "start: cash 0", "tour: vehicle 1 costs 4000, cash is 0: a rewarded video",
            "ad shown: rewarded", "cash: 3000 -> 4000", "press: Buy", "scene: GamePlay",
            "UnlockLevels: 1 -> 2", "scene: Rozarov Edazo", "end: goal reached"});
    EXPECT_EQ(StoredInt(dir.path(), "G1"), 1);
    EXPECT_EQ(StoredInt(dir.path(), "SelectedRCCVehicle"), 1);
}

// A limit on frames or game time ends the session with its end line, as a failed goal.
TEST_F(AutoplayTest, SessionCutShortByALimitPrintsItsEndLine) {
    struct Case {
        const char* limit;
        const char* reason;
    } cases[] = {{"--seconds 8", "end: goal not reached - stopped after --seconds 8 of game time"},
                 {"--frames 240", "end: goal not reached - stopped after --frames 240"}};
    for (const Case& c : cases) {
        e2e::TempDir fresh;
        Outcome r = Autoplay(std::string("--autoplay career:1 ") + c.limit, fresh.path());
        EXPECT_EQ(r.exitCode, 1) << c.limit << "\n" << r.out << r.err;
        ExpectLines(r, {"errors: 0", c.reason});
    }
}

TEST_F(AutoplayTest, EveryLaunchDrawsItsOwnSeedUnlessOneIsGiven) {
    const std::string first = SeedLine(Launch("--frames 2", dir.path()));
    const std::string second = SeedLine(Launch("--frames 2", dir.path()));
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(SeedLine(Launch("--frames 2 --seed 77", dir.path())), "random seed: 77");
    Outcome pilot = Autoplay("--autoplay endless:2", dir.path());
    EXPECT_NE(pilot.out.find("(seed 2024)"), std::string::npos) << pilot.out;
}

// Requests the autopilot cannot serve are refused before the first frame; the world the run set
// up is still torn down in order (a sanitizer build fails here on a use after free).
TEST_F(AutoplayTest, ModesItCannotPlayAreRefusedAtOnce) {
    struct Case {
        const char* mode;
        const char* message;
    } cases[] = {{"flying", "unknown autoplay mode 'flying'"},
                 {"career:0", "career:LEVEL needs a level number from 1 to 10, not 'career:0'"},
                 {"career:11", "career:LEVEL needs a level number from 1 to 10, not 'career:11'"},
                 {"career:two", "not 'career:two'"},
                 {"endless:-5", "endless:SECONDS needs a positive number"}};
    for (const Case& c : cases) {
        Outcome r = Autoplay(std::string("--autoplay ") + c.mode, dir.path());
        EXPECT_EQ(r.exitCode, 2) << c.mode;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.mode << "\n" << r.err;
        EXPECT_EQ(r.out.find("autopilot:"), std::string::npos) << c.mode << "\n" << r.out;
    }
}

}  // namespace
