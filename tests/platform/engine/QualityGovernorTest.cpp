#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/QualityGovernor.h"

using namespace engine;

namespace {

constexpr double kSlow = 1.0 / 40;   // over the 60 Hz budget
constexpr double kOk = 1.0 / 70;     // within it, without room for the next level
constexpr double kFast = 1.0 / 200;  // far within it

// Feeds frames of `cost` seconds each for `seconds` of real time from `clock`; returns the
// levels it stepped to, with the time of each step.
struct FrameFeed {
    explicit FrameFeed(QualityGovernor& g) : governor(g) {}
    QualityGovernor& governor;
    double clock = 0;
    std::vector<std::pair<double, QualityLevel>> steps;

    void Frames(double seconds, double cost, bool measurable = true) {
        for (const double end = clock + seconds; clock < end;) {
            clock += cost;
            if (auto next = governor.Frame(clock, cost, measurable)) steps.push_back({clock, *next});
        }
    }
};

TEST(QualityGovernorTest, StepsDownWhenFramesRunOverTheBudgetAndBackUpWhenTheyFitWell) {
    QualityGovernor governor(QualityLevel::Medium);
    FrameFeed run{governor};
    run.Frames(0.7, kSlow);  // warming up: not counted
    EXPECT_TRUE(run.steps.empty());
    run.Frames(3.0, kSlow);
    ASSERT_EQ(run.steps.size(), 1u);
    EXPECT_EQ(run.steps[0].second, QualityLevel::Balanced);
    EXPECT_NEAR(governor.lastMean(), kSlow, 1e-9);

    // Still too slow at Balanced: the next step waits for the minimum interval.
    run.Frames(10.0, kSlow);
    ASSERT_EQ(run.steps.size(), 2u);
    EXPECT_EQ(run.steps[1].second, QualityLevel::Low);
    EXPECT_GE(run.steps[1].first - run.steps[0].first, QualityGovernor::Config{}.minInterval);

    // At the bottom it stays, however slow.
    run.Frames(20.0, kSlow);
    EXPECT_EQ(run.steps.size(), 2u);

    // Fast again: back up a level at a time, to Balanced only once it has rested for the
    // retry time since it was too slow, and on to High.
    run.Frames(40.0, kFast);
    ASSERT_EQ(run.steps.size(), 5u);
    EXPECT_EQ(run.steps[2].second, QualityLevel::Balanced);
    EXPECT_GE(run.steps[2].first - run.steps[1].first, QualityGovernor::Config{}.retryAfter);
    EXPECT_EQ(run.steps[3].second, QualityLevel::Medium);
    EXPECT_EQ(run.steps[4].second, QualityLevel::High);
    EXPECT_EQ(governor.level(), QualityLevel::High);
}

// Right after a level proved too slow the governor does not go back to it, which would swing
// between two levels; a new scene, with its own cost, may try it at once.
TEST(QualityGovernorTest, ALevelThatWasTooSlowWaitsUnlessTheSceneChanges) {
    QualityGovernor governor(QualityLevel::Medium);
    FrameFeed run{governor};
    run.Frames(4.0, kSlow);
    ASSERT_EQ(run.steps.size(), 1u);
    run.Frames(20.0, kFast);
    EXPECT_EQ(run.steps.size(), 1u);
    EXPECT_EQ(governor.level(), QualityLevel::Balanced);
    governor.Restart(run.clock);
    run.Frames(3.5, kFast);
    ASSERT_EQ(run.steps.size(), 2u);
    EXPECT_EQ(run.steps[1].second, QualityLevel::Medium);
}

TEST(QualityGovernorTest, HoldsALevelWhoseFramesFitWithoutRoomForTheNext) {
    struct Case {
        QualityLevel start;
        double cost;
        QualityLevel settled;
    };
    for (Case c : {Case{QualityLevel::High, kOk, QualityLevel::High},
                   Case{QualityLevel::Balanced, kOk, QualityLevel::Balanced},
                   Case{QualityLevel::High, kFast, QualityLevel::High},
                   Case{QualityLevel::Low, kOk, QualityLevel::Low}}) {
        QualityGovernor governor(c.start);
        FrameFeed run{governor};
        run.Frames(30.0, c.cost);
        EXPECT_EQ(governor.level(), c.settled) << QualitySettings::NameOf(c.start) << " at " << c.cost;
        EXPECT_TRUE(run.steps.empty()) << QualitySettings::NameOf(c.start);
    }
}

// Frames under a full-screen ad, of a menu or of a minimised window say nothing of the 3D
// scene: they neither count towards a verdict nor allow a change, and the frames right after
// them are a warm-up again.
TEST(QualityGovernorTest, FramesThatAreNotMeasurableNeitherCountNorChangeTheLevel) {
    QualityGovernor governor(QualityLevel::High);
    FrameFeed run{governor};
    run.Frames(1.5, kOk);
    run.Frames(30.0, kSlow, false);
    EXPECT_TRUE(run.steps.empty());
    EXPECT_EQ(governor.level(), QualityLevel::High);

    // Half a window of fast frames before the pause and half of slow ones after it do not
    // make one verdict: the window starts afresh after the warm-up.
    run.Frames(1.0, kFast);
    run.Frames(0.2, kSlow, false);
    run.Frames(0.75 + 2.5, kSlow);
    ASSERT_EQ(run.steps.size(), 1u);
    EXPECT_EQ(run.steps[0].second, QualityLevel::Medium);
    EXPECT_NEAR(governor.lastMean(), kSlow, 1e-9);
}

TEST(QualityGovernorTest, ABudgetOfItsOwnMovesTheThresholds) {
    QualityGovernor::Config config;
    config.budget = 1.0 / 30;
    QualityGovernor governor(QualityLevel::Medium, config);
    FrameFeed run{governor};
    run.Frames(10.0, kSlow);  // 25 ms fits 33 ms but leaves no room for High
    EXPECT_TRUE(run.steps.empty());
    run.Frames(5.0, 1.0 / 25);
    ASSERT_EQ(run.steps.size(), 1u);
    EXPECT_EQ(run.steps[0].second, QualityLevel::Balanced);
}

}  // namespace
