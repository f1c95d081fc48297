#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// The game binary started as a newcomer would start it (the shipped configuration), with its
// output captured, so that a test can wait for a line, signal it and read how it ended.
class RunningGame {
public:
    struct Options {
        std::vector<std::string> args;          // after the binary's name
        std::vector<std::string> wrapper = {};  // a command that execs the binary (given after it)
        bool asOtherUser = false;               // as root: run as "nobody", so that file modes hold
        long maxFileBytes = 0;                  // > 0: files cannot grow past this (a full disk)
        // Non-zero: this signal is sent to the process before it starts, blocked, so that it
        // arrives the moment the game unblocks it (a signal in its first instant).
        int pendingSignal = 0;
    };

    explicit RunningGame(const Options& options);
    ~RunningGame();  // kills it if it still runs
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool WaitForOutput(const std::string& text, std::chrono::seconds limit);
    void Signal(int signal);
    // The exit code, or -signal when a signal ended it, or -1000 when `limit` passed first.
    int Wait(std::chrono::seconds limit);

    pid_t pid() const { return pid_; }
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    std::string dir_;
    int status_ = -1;
};

}  // namespace e2e
