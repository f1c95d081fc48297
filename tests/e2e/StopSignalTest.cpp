// SIGINT and SIGTERM end a headless run as its end would: the autopilot's end line, the
// settings on disk, and 128 + the signal's number as the exit code.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "tests/e2e/GameProcess.h"
#include "tests/e2e/RunningGame.h"
#include "tests/e2e/StoredSetting.h"

namespace {

TEST(StopSignalTest, SigintAndSigtermEndTheRunCleanly) {
    for (auto [signal, name, code] :
         {std::tuple{SIGINT, "SIGINT", 130}, std::tuple{SIGTERM, "SIGTERM", 143}}) {
        SCOPED_TRACE(name);
        e2e::TempDir temp;
        const std::string& dir = temp.path();
        e2e::RunningGame game(
            {.args = {"--headless", "--fast", "--autoplay", "endless:600", "--data-dir", dir}});
        // Signalled while it plays, once it has earned some cash.
        ASSERT_TRUE(game.WaitForOutput("cash: ", std::chrono::seconds(120))) << game.out() << game.err();
        game.Signal(signal);
        EXPECT_EQ(game.Wait(std::chrono::seconds(20)), code) << game.out() << game.err();
        const std::string out = game.out();
        EXPECT_NE(out.find(std::string("end: goal not reached - stopped by ") + name), std::string::npos)
            << out;
        EXPECT_NE(out.find("(stopped)"), std::string::npos) << out;
        // The cash of the last change the transcript saw is the cash on disk.
        const size_t last = out.rfind("cash: ");
        ASSERT_NE(last, std::string::npos);
        const size_t arrow = out.find("-> ", last);
        EXPECT_EQ(e2e::StoredSetting(dir + "/settings.sqlite3", "Cash"), std::stoi(out.substr(arrow + 3)));
        EXPECT_EQ(game.err().find("could not be saved"), std::string::npos) << game.err();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

}  // namespace
