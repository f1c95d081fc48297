// SIGINT and SIGTERM end a headless run as its end would: the autopilot's end line, the
// settings on disk, and 128 + the signal's number as the exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include "tests/support/GameProcess.h"
#include "tests/support/RunningGame.h"
#include "tests/support/StoredSetting.h"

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

// A signal that comes before the game has started (here: sent while blocked, before it runs)
// ends the run as one during play does, once the handlers are there: installed first thing,
// they also unblock the signals a launcher may have blocked.
TEST(StopSignalTest, ASignalBeforeTheStartEndsTheRunCleanly) {
    for (auto [signal, code] : {std::tuple{SIGINT, 130}, std::tuple{SIGTERM, 143}}) {
        SCOPED_TRACE(signal);
        e2e::TempDir temp;
        e2e::RunningGame game(
            {.args = {"--headless", "--fast", "--autoplay", "endless:600", "--data-dir", temp.path()},
             .pendingSignal = signal});
        EXPECT_EQ(game.Wait(std::chrono::seconds(60)), code) << game.out() << game.err();
        EXPECT_NE(game.out().find("(stopped)"), std::string::npos) << game.out();
    }
}

// An X server of the test's own (Xvfb picks a free display and writes its number once it
// accepts clients); `name` stays empty when none could be started.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char ch = 0;
        while (poll(&p, 1, 10000) == 1 && read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        close(fds[0]);
        if (!number.empty()) name = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::string name;

private:
    pid_t pid_ = -1;
};

// In the window as headless: SIGTERM ends the session with 143 and the settings on disk.
TEST(StopSignalTest, SigtermEndsAWindowSessionWith143AndTheSettingsSaved) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb not found: no display";
    VirtualDisplay display;
    ASSERT_FALSE(display.name.empty()) << "Xvfb did not start";
    const char* had = std::getenv("DISPLAY");
    const std::string previous = had ? had : "";
    setenv("DISPLAY", display.name.c_str(), 1);
    e2e::TempDir temp;
    e2e::RunningGame game(
        {.args = {"--size", "640x360", "--autoplay", "endless:600", "--data-dir", temp.path()}});
    if (had)
        setenv("DISPLAY", previous.c_str(), 1);
    else
        unsetenv("DISPLAY");
    // Signalled once play has changed a stored value: the level selection unlocks the first
    // level (the endless run's first cash comes ten seconds of real time later).
    ASSERT_TRUE(game.WaitForOutput("UnlockLevels: ", std::chrono::seconds(180))) << game.out() << game.err();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(std::chrono::seconds(30)), 143) << game.out() << game.err();
    const std::string out = game.out();
    EXPECT_NE(out.find("end: goal not reached - stopped by SIGTERM"), std::string::npos) << out;
    const size_t last = out.rfind("UnlockLevels: ");
    ASSERT_NE(last, std::string::npos);
    const size_t arrow = out.find("-> ", last);
    EXPECT_EQ(e2e::StoredSetting(temp.path() + "/settings.sqlite3", "UnlockLevels"),
              std::stoi(out.substr(arrow + 3)));
}

}  // namespace
