/*
 * Runs the physics demo scene for a given time and judges it purely by the lines it logs. RunDemo
 * builds a fresh harness on each call, so two runs share no harness state and their transcripts
 * can be compared whole.
 */
#include <gtest/gtest.h>

#include "content/PhysicsDemo.h"
#include "platform/engine.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// The demo's transcript: its own lines only, in order.
std::vector<std::string> RunDemo(double seconds) {
    engine::testing::Harness h;
    h.SetBuildList({{"physics-demo", content::BuildPhysicsDemo}});
    h.LoadScene("physics-demo");
    h.Advance(seconds, 1.0 / 60.0);
    std::vector<std::string> out;
    // rfind with position 0 matches only at the start of the text, so a line that merely mentions
    // the prefix later on is left out.
    for (const LogLine& l : h.Logs())
        if (l.text.rfind("physics-demo: ", 0) == 0) out.push_back(l.text);
    return out;
}

// Gives the first matching line or -1, so a missing event also fails the order checks.
int IndexOf(const std::vector<std::string>& lines, const std::string& part) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
}

TEST(PhysicsDemoTest, RickshawDrivesTheRouteThroughEveryZoneAndStops) {
    std::vector<std::string> t = RunDemo(30.0);
    for (auto& l : t) std::printf("%s\n", l.c_str());
    ASSERT_GE(IndexOf(t, "route of"), 0);
    EXPECT_LT(IndexOf(t, "(partial)"), 0);
    // Each checkpoint once, in route order, each left again before the next.
    int last = IndexOf(t, "route of");
    for (const char* zone : {"Checkpoint 1", "Checkpoint 2", "Checkpoint 3"}) {
        int in = IndexOf(t, std::string("Rickshaw entered ") + zone);
        int out = IndexOf(t, std::string("Rickshaw left ") + zone);
        EXPECT_GT(in, last) << zone;
        EXPECT_GT(out, in) << zone;
        last = out;
    }
    EXPECT_GT(IndexOf(t, "Rickshaw entered Finish"), last);
    EXPECT_GE(IndexOf(t, "hit by Rickshaw"), 0);  // it ran into a crate on the way
    const int summary = IndexOf(t, "arrived at");
    ASSERT_GE(summary, 0);
    EXPECT_NE(t[summary].find("checkpoints Checkpoint 1,Checkpoint 2,Checkpoint 3,Finish"),
              std::string::npos);
    // The rickshaw stops inside Finish and never leaves it, hence one exit fewer than enters.
    EXPECT_NE(t[summary].find("4 trigger enters, 3 exits"), std::string::npos);
}

TEST(PhysicsDemoTest, SameRunTwiceGivesTheSameTranscript) {
    EXPECT_EQ(RunDemo(12.0), RunDemo(12.0));
}

}  // namespace
