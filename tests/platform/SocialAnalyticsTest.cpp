/*
 * Checks that app events count only after Init, with the harness log showing what became of each
 * one. FB is reached through static calls, so the first event has to precede Init.
 */
#include <gtest/gtest.h>

#include "platform/social_analytics.h"
#include "tests/support/Harness.h"

using social_analytics::FB;

namespace {

TEST(SocialAnalyticsTest, EventsCountOnlyAfterInit) {
    engine::testing::Harness h;
    FB::LogAppEvent("level_complete");
    EXPECT_EQ(FB::loggedEventCount(), 0);
    EXPECT_TRUE(h.HasLog("before Init dropped"));

    bool initDone = false;
    FB::Init([&] { initDone = true; });
    EXPECT_TRUE(initDone);
    EXPECT_TRUE(FB::IsInitialized());
    FB::LogAppEvent("level_complete", std::nullopt,
                    {{"param1", std::string("city")}, {"param2", int64_t{3}}});
    // One, not two: the event dropped earlier is not replayed by Init.
    EXPECT_EQ(FB::loggedEventCount(), 1);
    EXPECT_TRUE(h.HasLog("Social analytics event 'level_complete' {param1: city, param2: 3}",
                         engine::LogLevel::Info));
    // Even the dropped event is logged at Info level.
    for (const auto& line : h.Logs()) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

}  // namespace
