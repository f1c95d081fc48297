/*
 * Starts the game in a child process and collects what it printed. Rickshaw puts the data folder
 * and the binary in front of the arguments and passes the line to Shell, which reads stdout
 * through a pipe and stderr from a file in a TempDir. That folder disappears when Shell returns.
 */
#include "tests/support/GameProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {

// A variable that is set but empty counts as unset.
std::string GameBinary() {
    const char* chosen = std::getenv("RICKSHAW_GAME_BINARY");
    return chosen && *chosen ? chosen : RICKSHAW_BUILT_BINARY;
}

Outcome Shell(const std::string& command, const std::string& workDir) {
    TempDir scratch("rickshaw-stderr");
    const std::string errFile = scratch.path() + "/stderr";
    // The braces make the redirection cover every command in the line, not just the last.
    std::string cmd = "{ " + command + " ; } 2>" + errFile;
    if (!workDir.empty()) cmd = "cd '" + workDir + "' && " + cmd;
    Outcome r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    std::ostringstream text;
    text << err.rdbuf();
    r.err = text.str();
    return r;
}

Outcome Rickshaw(const std::string& args, const std::string& dataDir) {
    return Shell("RICKSHAW_DATA_DIR='" + dataDir + "' " + GameBinary() + " " + args);
}

TempDir::TempDir(const char* tag) {
    std::string pattern = std::string("/tmp/") + tag + "-XXXXXX";
    if (char* made = mkdtemp(pattern.data())) path_ = made;
}

// Errors go into `ec`, so cleaning up cannot throw out of the destructor.
TempDir::~TempDir() {
    std::error_code ec;
    if (path_.empty()) return;
    // A test may have made the folder read-only (a damaged data folder); it goes all the same.
    std::filesystem::permissions(path_, std::filesystem::perms::all, ec);
    std::filesystem::remove_all(path_, ec);
}

}  // namespace e2e
