#pragma once
// Runs the game binary as a newcomer would: a shell command line, a fresh data folder of its
// own, the shipped configuration; stdout and stderr kept apart.
#include <string>

namespace e2e {

struct Outcome {
    int exitCode = -1;  // -1 when the process did not exit normally
    std::string out, err;
};

// The game binary the helpers start: $RICKSHAW_GAME_BINARY when set (a test program that runs
// outside the build tree), else the one this build made.
std::string GameBinary();

// Runs `command` through /bin/sh in `workDir` (the current folder when empty).
Outcome Shell(const std::string& command, const std::string& workDir = "");
// The game with `args` and $RICKSHAW_DATA_DIR set to `dataDir`.
Outcome Rickshaw(const std::string& args, const std::string& dataDir);

// A fresh, empty folder under /tmp removed again at the end of the scope.
class TempDir {
public:
    explicit TempDir(const char* tag = "rickshaw-e2e");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace e2e
