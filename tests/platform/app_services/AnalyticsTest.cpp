/*
 * Logs through the static Analytics interface and checks what reaches the disk: ReadEvents parses
 * analytics.jsonl in the harness's data folder, one JSON value per line. Each test builds its
 * Harness before it logs, since the harness supplies that folder and counts log messages. The last
 * two tests cover threads, with events logged after and before the main loop has resolved the
 * folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/app_services/Analytics.h"
#include "tests/support/Harness.h"

using namespace app_services;
using nlohmann::json;

namespace {

// A file that cannot be opened gives an empty vector, as getline fails at once; the worker test
// relies on this before its first frame.
std::vector<json> ReadEvents(const engine::testing::Harness& h) {
    std::ifstream in(h.dataDir() + "/analytics.jsonl");
    std::vector<json> events;
    std::string line;
    while (std::getline(in, line)) events.push_back(json::parse(line));  // throws on a torn line
    return events;
}

TEST(AnalyticsTest, EveryLogEventFormIsALineWithItsParameters) {
    engine::testing::Harness h;
    Analytics::SetUserId("device-123");
    Analytics::LogEvent("level_start");
    Analytics::LogEvent("vehicle", "name", std::string("Tuk"));
    Analytics::LogEvent("coins", "amount", 25);
    // Five billion does not fit in 32 bits, so a narrowed integer would show up here.
    Analytics::LogEvent("distance", "metres", int64_t{5000000000});
    Analytics::LogEvent("fuel", "litres", 2.5);
    Analytics::LogEvent("level_end",
                        {Parameter("level", 3), Parameter("result", "won"), Parameter("time", 41.5)});

    std::vector<json> e = ReadEvents(h);
    // ASSERT rather than EXPECT: the indexing below needs all six lines to be there.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0]["name"], "level_start");
    EXPECT_TRUE(e[0]["parameters"].empty());
    EXPECT_EQ(e[1]["parameters"]["name"], "Tuk");
    EXPECT_EQ(e[2]["parameters"]["amount"], 25);
    EXPECT_EQ(e[3]["parameters"]["metres"], 5000000000);
    EXPECT_EQ(e[4]["parameters"]["litres"], 2.5);
    EXPECT_EQ(e[5]["parameters"], json({{"level", 3}, {"result", "won"}, {"time", 41.5}}));
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (const json& event : e) {
        EXPECT_EQ(event["userId"], "device-123");
        EXPECT_TRUE(std::regex_match(event["time"].get<std::string>(), iso)) << event["time"];
    }
}

TEST(AnalyticsTest, NothingIsRecordedWhileCollectionIsOffOrForBadNames) {
    engine::testing::Harness h;
    Analytics::SetAnalyticsCollectionEnabled(false);
    Analytics::LogEvent("hidden");
    Analytics::SetAnalyticsCollectionEnabled(true);
    // One name for each rule: empty, leading digit, space, hyphen, and 41 characters ('x' plus 40
    // digits). Each must leave one log message, hence the count of 5 below.
    for (const char* bad : {"", "9lives", "has space", "a-b", "x1234567890123456789012345678901234567890"})
        Analytics::LogEvent(bad);
    Analytics::LogEvent("shown");
    std::vector<json> e = ReadEvents(h);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]["name"], "shown");
    // No user ID is set in this test, so null is expected; an ID left over from another test in
    // the same process would fail here.
    EXPECT_TRUE(e[0]["userId"].is_null());
    EXPECT_EQ(h.CountLogs("is not valid; the event is dropped"), 5);
}

TEST(AnalyticsTest, LinesStayWholeWhenSeveralThreadsLog) {
    engine::testing::Harness h;
    Analytics::LogEvent("first");  // the main loop resolves the data folder
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                Analytics::LogEvent("burst",
                                    {Parameter("thread", t), Parameter("text", std::string(300, 'a' + t))});
        });
    for (auto& t : threads) t.join();
    std::vector<json> e = ReadEvents(h);
    // One "first" line plus 8 threads of 50 events: 1 + 400 = 401.
    ASSERT_EQ(e.size(), 401u);
    for (size_t i = 1; i < e.size(); ++i) {
        int t = e[i]["parameters"]["thread"];
        EXPECT_EQ(e[i]["parameters"]["text"], std::string(300, 'a' + t));
    }
}

TEST(AnalyticsTest, EventsFromAWorkerBeforeTheMainLoopLandAtTheNextFrame) {
    engine::testing::Harness h;
    // Joined at once, so LogEvent has returned before the file is read; the empty result then
    // means the event is held back, not that it is late.
    std::thread([] { Analytics::LogEvent("early", "k", "v"); }).join();
    EXPECT_TRUE(ReadEvents(h).empty());
    h.Frame();
    std::vector<json> e = ReadEvents(h);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0]["parameters"]["k"], "v");
}

}  // namespace
