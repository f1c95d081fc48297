// The README's commands, run as a newcomer runs them: every line of its `sh` blocks, each from
// a fresh data folder and the shipped configuration. A README example that breaks fails here.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using e2e::Outcome;

const std::string kSource = RICKSHAW_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The command lines of the README's `sh` blocks, a block per entry; continued lines joined and
// trailing comments dropped.
std::vector<std::vector<std::string>> ShellBlocks(const std::string& readme) {
    std::vector<std::vector<std::string>> blocks;
    std::istringstream in(readme);
    std::string line, pending;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line == "```sh") {
            inside = true;
            blocks.emplace_back();
            continue;
        }
        if (inside && line == "```") {
            inside = false;
            continue;
        }
        if (!inside) continue;
        if (size_t hash = line.find(" #"); hash != std::string::npos) line.erase(hash);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (!line.empty() && line.back() == '\\') {
            pending += line.substr(0, line.size() - 1);
            continue;
        }
        line = pending + line;
        pending.clear();
        if (!line.empty()) blocks.back().push_back(line);
    }
    return blocks;
}

// A background command of a block (`... &`): started in the source folder, ended with the block.
class Background {
public:
    explicit Background(const std::string& command, const std::string& log) {
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            if (chdir(kSource.c_str()) != 0) _exit(127);
            execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Background() {
        if (pid_ <= 0) return;
        kill(-pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = -1;
};

bool Listening(int port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// Lines the suite does not run, and why.
bool Skipped(const std::string& line) {
    return line == "scripts/run [flags]" || line == "scripts/test" ||  // the two commands
           line == "scripts/soak" ||                   // an hour; SoakTest plays ten minutes of it
           line.rfind("scripts/run pacing ", 0) == 0;  // PacingLabTest runs the lab
}

class ReadmeTest : public ::testing::Test {
protected:
    e2e::TempDir scratch{"rickshaw-readme"};
    int ran = 0;

    // `scripts/run` builds and starts the game; here the game is built already.
    static std::string GameCommand(const std::string& line) {
        std::string cmd = line;
        const std::string run = "scripts/run";
        if (size_t at = cmd.find(run); at != std::string::npos) cmd.replace(at, run.size(), RICKSHAW_BINARY);
        if (StartsWith(cmd, "xvfb-run -a ")) cmd = kSource + "/scripts/with-display " + cmd.substr(12);
        return cmd;
    }

    void RunLine(const std::string& line, bool serving, const fs::path& serverLog) {
        SCOPED_TRACE(line);
        e2e::TempDir data;
        e2e::TempDir work;
        std::string cmd = GameCommand(line);
        const bool autoplay = line.find("--autoplay") != std::string::npos;
        const bool window = StartsWith(line, "xvfb-run");
        // A plain start opens the game for a player; here it runs headless until its work is done.
        if (!autoplay && !window) cmd += " --headless --fast --seconds 60";
        // The README's commands run in the source folder ($PWD); those that write files run in a
        // scratch folder instead, so the checkout stays clean.
        cmd = "RICKSHAW_DATA_DIR='" + data.path() + "' " + cmd;
        Outcome r = e2e::Shell(cmd, line.find("$PWD") != std::string::npos ? kSource : work.path());
        ++ran;
        if (window && r.exitCode == 77) {
            std::printf("skipped (no display): %s\n", line.c_str());
            return;
        }
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        if (autoplay) {
            EXPECT_NE(r.out.find("end: goal reached"), std::string::npos) << r.out;
        }
        if (size_t at = line.find("--screenshot "); at != std::string::npos) {
            const fs::path png =
                fs::path(work.path()) / line.substr(at + 13, line.find(' ', at + 13) - at - 13);
            EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG") << png;
        }
        if (serving && line.find("--remote-config") != std::string::npos) {
            // The promotion came from the local host: descriptor cached as served, icons fetched.
            EXPECT_EQ(ReadFile(fs::path(data.path()) / "Pellmar_SelfCrossPromo.json"),
                      ReadFile(kSource + "/config/promo/descriptor.json"));
            const std::string log = ReadFile(serverLog);
            for (const char* icon : {"tuktukparking", "hillcargo", "citybus"})
                EXPECT_NE(log.find(std::string("GET /icons/") + icon + ".png HTTP/1.1\" 200"),
                          std::string::npos)
                    << log;
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(
                    fs::exists(fs::path(data.path()) / ("SelfCrossPromo_" + std::to_string(i) + ".png")));
        }
    }
};

TEST_F(ReadmeTest, EveryCommandOfTheReadmeDoesWhatItSays) {
    const auto blocks = ShellBlocks(ReadFile(kSource + "/README.md"));
    ASSERT_FALSE(blocks.empty());
    for (const auto& block : blocks) {
        std::unique_ptr<Background> server;
        int lock = -1;
        const fs::path serverLog = fs::path(scratch.path()) / "server.log";
        for (const std::string& line : block) {
            if (Skipped(line)) continue;
            if (line.back() == '&') {
                // The sample's port is fixed: test runs of other checkouts take turns with it.
                lock = open("/tmp/rickshaw-readme-port.lock", O_CREAT | O_RDWR, 0666);
                ASSERT_GE(lock, 0);
                flock(lock, LOCK_EX);
                server = std::make_unique<Background>(line.substr(0, line.size() - 1), serverLog.string());
                for (int i = 0; i < 100 && !Listening(8765); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ASSERT_TRUE(Listening(8765)) << line << "\n" << ReadFile(serverLog);
                continue;
            }
            ASSERT_TRUE(StartsWith(line, "scripts/run ") || StartsWith(line, "xvfb-run -a scripts/run "))
                << "a README command this test does not know how to run: " << line;
            RunLine(line, server != nullptr, serverLog);
        }
        server.reset();
        if (lock >= 0) close(lock);
    }
    EXPECT_GE(ran, 4);
}

}  // namespace
