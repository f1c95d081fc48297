// The README's commands, run as a newcomer runs them: every line of its `sh` blocks, each its
// own case (so they run side by side) from a fresh data folder and the shipped configuration,
// after the background commands of its block. A README example that breaks fails here.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/GameProcess.h"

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

// Lines the suite does not run, and why.
bool Skipped(const std::string& line) {
    return line == "scripts/run [flags]" || line == "scripts/test" ||  // the two commands
           line == "scripts/soak" ||                   // an hour; SoakTest plays ten minutes of it
           line.rfind("scripts/run pacing ", 0) == 0;  // PacingLabTest runs the lab
}

// One README command and the background commands (`... &`) its block starts before it.
struct ReadmeCommand {
    std::string line;
    std::vector<std::string> background;
    std::string name;  // the case's name: its place in the README and the command's words
};

std::vector<ReadmeCommand> ReadmeCommands() {
    std::vector<ReadmeCommand> commands;
    const auto blocks = ShellBlocks(ReadFile(kSource + "/README.md"));
    for (size_t b = 0; b < blocks.size(); ++b) {
        std::vector<std::string> background;
        for (size_t l = 0; l < blocks[b].size(); ++l) {
            const std::string& line = blocks[b][l];
            if (Skipped(line)) continue;
            if (line.back() == '&') {
                background.push_back(line.substr(0, line.size() - 1));
                continue;
            }
            std::string name = "Block" + std::to_string(b + 1) + "Line" + std::to_string(l + 1) + "_";
            for (char c : line.substr(line.find("scripts/run") + 11))
                if (std::isalnum(static_cast<unsigned char>(c))) name += c;
            commands.push_back({line, background, name.substr(0, 60)});
        }
    }
    return commands;
}

// gtest names a case's parameter by its command.
void PrintTo(const ReadmeCommand& command, std::ostream* out) {
    *out << command.line;
}

// Runs `command` through /bin/sh in the source folder, output to `log`; ended with the object.
class Background {
public:
    Background(const std::string& command, const std::string& log) {
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            setenv("PYTHONUNBUFFERED", "1", 1);  // the server's first line says its port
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
    bool running() const {
        int status = 0;
        return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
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

// The README's promotion server (`python3 -m http.server 8765 ... --directory config/promo`)
// started on a port the kernel picks, serving a copy of the folder whose files name that port
// instead of the sample's. Cases running side by side never share a server, and a program that
// happens to listen on the sample's port cannot answer for this one.
class SampleServer {
public:
    static constexpr const char* kSamplePort = "8765";

    SampleServer(const std::string& command, const fs::path& scratch) : log_(scratch / "server.log") {
        std::smatch folder;
        if (!std::regex_search(command, folder, std::regex("--directory (\\S+)"))) {
            ADD_FAILURE() << "a background command this test does not know how to run: " << command;
            return;
        }
        sample_ = folder[1];
        copy_ = scratch / "served";
        fs::create_directories(copy_);
        std::string own =
            std::regex_replace(command, std::regex(std::string(" ") + kSamplePort + " "), " 0 ");
        own = std::regex_replace(own, std::regex("--directory \\S+"), "--directory '" + copy_.string() + "'");
        process_ = std::make_unique<Background>(own, log_.string());
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..." from our own child.
        const std::regex said("port ([0-9]+)");
        for (int i = 0; i < 200 && port_ == 0 && process_->running(); ++i) {
            std::smatch m;
            const std::string text = ReadFile(log_);
            if (std::regex_search(text, m, said))
                port_ = std::stoi(m[1]);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        if (port_ == 0) {
            ADD_FAILURE() << command << " did not say its port:\n" << ReadFile(log_);
            return;
        }
        EXPECT_TRUE(Listening(port_)) << command << "\n" << ReadFile(log_);
        fs::copy(kSource + "/" + sample_, copy_, fs::copy_options::recursive);
        const std::regex samplePort(std::string("127\\.0\\.0\\.1:") + kSamplePort);
        for (const auto& entry : fs::recursive_directory_iterator(copy_)) {
            if (entry.path().extension() != ".json") continue;
            const std::string text = ReadFile(entry.path());
            std::ofstream(entry.path(), std::ios::binary)
                << std::regex_replace(text, samplePort, "127.0.0.1:" + std::to_string(port_));
        }
    }

    bool ready() const { return port_ != 0; }
    // The command with the sample folder replaced by the served copy.
    std::string Rewrite(std::string line) const {
        const std::string from = "$PWD/" + sample_;
        for (size_t at; (at = line.find(from)) != std::string::npos;)
            line.replace(at, from.size(), copy_.string());
        return line;
    }
    const fs::path& copy() const { return copy_; }
    std::string log() const { return ReadFile(log_); }

private:
    fs::path log_, copy_;
    std::string sample_;
    int port_ = 0;
    std::unique_ptr<Background> process_;
};

class ReadmeTest : public ::testing::TestWithParam<ReadmeCommand> {
protected:
    e2e::TempDir scratch{"rickshaw-readme"};

    // `scripts/run` builds and starts the game; here the game is built already.
    static std::string GameCommand(const std::string& line) {
        std::string cmd = line;
        const std::string run = "scripts/run";
        if (size_t at = cmd.find(run); at != std::string::npos) cmd.replace(at, run.size(), RICKSHAW_BINARY);
        if (StartsWith(cmd, "xvfb-run -a ")) cmd = kSource + "/scripts/with-display " + cmd.substr(12);
        return cmd;
    }

    void RunLine(const std::string& line, const SampleServer* server) {
        e2e::TempDir data;
        e2e::TempDir work;
        std::string cmd = GameCommand(server ? server->Rewrite(line) : line);
        const bool autoplay = line.find("--autoplay") != std::string::npos;
        const bool window = StartsWith(line, "xvfb-run");
        // A plain start opens the game for a player; here it runs headless until its work is done.
        if (!autoplay && !window) cmd += " --headless --fast --seconds 60";
        // The README's commands run in the source folder ($PWD); those that write files run in a
        // scratch folder instead, so the checkout stays clean.
        cmd = "RICKSHAW_DATA_DIR='" + data.path() + "' " + cmd;
        Outcome r = e2e::Shell(cmd, cmd.find("$PWD") != std::string::npos ? kSource : work.path());
        if (window && r.exitCode == 77) GTEST_SKIP() << "no display: " << line;
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        if (autoplay) {
            EXPECT_NE(r.out.find("end: goal reached"), std::string::npos) << r.out;
        }
        if (size_t at = line.find("--screenshot "); at != std::string::npos) {
            const fs::path png =
                fs::path(work.path()) / line.substr(at + 13, line.find(' ', at + 13) - at - 13);
            EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG") << png;
        }
        if (server && line.find("--remote-config") != std::string::npos) {
            // The promotion came from this test's server: descriptor cached as served, icons fetched.
            EXPECT_EQ(ReadFile(fs::path(data.path()) / "Pellmar_SelfCrossPromo.json"),
                      ReadFile(server->copy() / "descriptor.json"));
            const std::string log = server->log();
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

TEST_P(ReadmeTest, DoesWhatItSays) {
    const ReadmeCommand& command = GetParam();
    SCOPED_TRACE(command.line);
    ASSERT_TRUE(StartsWith(command.line, "scripts/run ") ||
                StartsWith(command.line, "xvfb-run -a scripts/run "))
        << "a README command this test does not know how to run: " << command.line;
    ASSERT_LE(command.background.size(), 1u) << "one background server per block";
    std::unique_ptr<SampleServer> server;
    if (!command.background.empty()) {
        server = std::make_unique<SampleServer>(command.background.front(), scratch.path());
        ASSERT_TRUE(server->ready());
    }
    RunLine(command.line, server.get());
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeTest, ::testing::ValuesIn(ReadmeCommands()),
                         [](const ::testing::TestParamInfo<ReadmeCommand>& info) { return info.param.name; });

// The cases above come from the README itself: it must still show how to play, fetch a
// promotion from a local host and take a screenshot.
TEST(ReadmeCommandsTest, TheReadmeShowsTheGamesMainCommands) {
    const auto commands = ReadmeCommands();
    EXPECT_GE(commands.size(), 4u);
    auto shows = [&](const char* words) {
        for (const auto& c : commands)
            if (c.line.find(words) != std::string::npos) return true;
        return false;
    };
    for (const char* words : {"--autoplay tour", "--autoplay career:", "--screenshot ", "--remote-config "})
        EXPECT_TRUE(shows(words)) << words;
    for (const auto& c : commands)
        if (c.line.find("--remote-config") != std::string::npos) {
            EXPECT_EQ(c.background.size(), 1u) << c.line;
        }
}

}  // namespace
