/*
 * Forks a child that runs the binary with stdout and stderr sent to files in a fresh temporary
 * directory, which out() and err() read whole on each call. The child can be reaped only once, so
 * WaitForOutput, Wait and the destructor share status_: negative until waitpid stores the result,
 * then kept for later calls. Both waits poll, so that a time limit can end them. The destructor
 * deletes the directory, so output must be read before then.
 */
#include "tests/support/RunningGame.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/GameProcess.h"

namespace e2e {

namespace {
constexpr uid_t kNobody = 65534;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

RunningGame::RunningGame(const Options& options) {
    char tmpl[] = "/tmp/rickshaw-e2e-out-XXXXXX";
    dir_ = mkdtemp(tmpl);
    // mkdtemp makes the directory for its owner only; the child may have switched user by the time
    // execvp looks up or opens anything here.
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    std::vector<std::string> argv = options.wrapper;
    argv.push_back(GameBinary());
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    const std::string outPath = dir_ + "/out", errPath = dir_ + "/err";
    // These pointers refer into argv's strings, so argv must stay unchanged until the exec.
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    // Only async-signal-safe calls between fork and exec: other threads may hold the heap's lock.
    pid_ = fork();
    if (pid_ == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(out, 1);
        dup2(err, 2);
        if (options.maxFileBytes > 0) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            rlimit limit{static_cast<rlim_t>(options.maxFileBytes),
                         static_cast<rlim_t>(options.maxFileBytes)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (options.asOtherUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(126);
        // Both the blocked mask and the pending signal survive execvp.
        if (options.pendingSignal) {
            sigset_t blocked;
            sigemptyset(&blocked);
            sigaddset(&blocked, options.pendingSignal);
            sigprocmask(SIG_BLOCK, &blocked, nullptr);
            kill(getpid(), options.pendingSignal);
        }
        execvp(raw[0], raw.data());
        _exit(127);
    }
}

RunningGame::~RunningGame() {
    if (pid_ > 0 && status_ < 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

bool RunningGame::WaitForOutput(const std::string& text, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        if (out().find(text) != std::string::npos) return true;
        // The child may have written between the read above and its exit, so the files are read
        // once more.
        if (status_ >= 0 || waitpid(pid_, &status_, WNOHANG) == pid_)
            return out().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void RunningGame::Signal(int signal) {
    kill(pid_, signal);
}

int RunningGame::Wait(std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (status_ < 0) {
        if (waitpid(pid_, &status_, WNOHANG) == pid_) break;
        if (std::chrono::steady_clock::now() >= until) return -1000;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status_)) return WEXITSTATUS(status_);
    // Death by SIGKILL gives -9, while exit(3) gives 3 above.
    return WIFSIGNALED(status_) ? -WTERMSIG(status_) : -1;
}

std::string RunningGame::out() const {
    return Slurp(dir_ + "/out");
}
std::string RunningGame::err() const {
    return Slurp(dir_ + "/err");
}

}  // namespace e2e
