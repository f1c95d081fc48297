/*
 * Runs a batch of jobs as child processes, at most jobs_ at a time, from a single polling loop on
 * the calling thread. Each pass asks whether to stop, fills free slots, collects at most one ended
 * child and kills those past their time limit. Signals only set flags on the child's entry; its
 * outcome is decided later, when waitpid hands back its exit status. Results are stored by job
 * index, so the returned order matches the input even though children end in any order.
 */
#include "app/pacing/SessionRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

extern char** environ;

namespace app::pacing {

namespace {
using Clock = std::chrono::steady_clock;

std::string SelfPath() {
    // readlink writes no terminating zero, so the string is built from the returned length.
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("rickshaw");
}

// Starts the child with stdout/stderr in its folder; -1 when it cannot be started.
pid_t Spawn(const std::string& program, const SessionRunner::Job& job) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    std::string out = job.dir + "/transcript.txt", err = job.dir + "/stderr.txt";
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), job.args.begin(), job.args.end());
    std::vector<char*> cargv;
    // The pointers are taken once argv is complete, as growing it could move the strings; argv
    // must outlive the spawn call.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &files, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}
}  // namespace

std::vector<SessionRunner::Outcome> SessionRunner::Run(
    const std::vector<Job>& jobs, const std::function<void(size_t, const Outcome&)>& done,
    const std::function<bool()>& stop) {
    const std::string program = SelfPath();
    std::vector<Outcome> outcomes(jobs.size());
    struct Running {
        size_t index;
        Clock::time_point started;
        bool killed = false;
        bool stopped = false;
    };
    std::map<pid_t, Running> running;
    size_t next = 0;
    // Stores the result before reporting it; each job passes through here once, started or not.
    auto finish = [&](size_t index, Outcome outcome) {
        outcomes[index] = outcome;
        if (done) done(index, outcomes[index]);
    };
    constexpr double kGraceSeconds = 5;
    bool stopping = false;
    Clock::time_point stopAt;
    while (next < jobs.size() || !running.empty()) {
        if (!stopping && stop && stop()) {
            stopping = true;
            stopAt = Clock::now();
            for (auto& [child, r] : running) {
                kill(child, SIGTERM);
                r.stopped = true;
            }
            // Moving next to the end leaves the loop waiting only for the children already
            // running.
            for (; next < jobs.size(); ++next) finish(next, {"not played", -1, 0});
        }
        if (stopping && std::chrono::duration<double>(Clock::now() - stopAt).count() > kGraceSeconds)
            for (auto& [child, r] : running)
                if (!r.killed) {
                    kill(child, SIGKILL);
                    r.killed = true;
                }
        while (!stopping && next < jobs.size() && static_cast<int>(running.size()) < jobs_) {
            pid_t pid = Spawn(program, jobs[next]);
            // A job that fails to start takes no slot, so the loop goes straight on to the next
            // one.
            if (pid < 0)
                finish(next, {"crashed", -1, 0});
            else
                running[pid] = {next, Clock::now()};
            ++next;
        }
        int status = 0;
        // WNOHANG returns at once when no child has ended, which keeps the stop and timeout checks
        // running.
        pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0 && running.count(pid)) {
            Running r = running[pid];
            running.erase(pid);
            Outcome o;
            o.wallSeconds = std::chrono::duration<double>(Clock::now() - r.started).count();
            // Tested before killed, because a child that outlasts the grace period carries both
            // flags and still counts as stopped.
            if (r.stopped) {
                o.status = "stopped";
                o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else if (r.killed) {
                o.status = "timed out";
                o.exitCode = -1;
            } else if (WIFEXITED(status)) {
                o.exitCode = WEXITSTATUS(status);
                o.status = o.exitCode == 0 ? "ok" : o.exitCode == 1 ? "stuck" : "crashed";
            } else {
                // Follows the shell's convention: a child ended by SIGSEGV (11) gives 139.
                o.exitCode = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
                o.status = "crashed";
            }
            finish(r.index, o);
            // Skips the sleep, so a freed slot is refilled at once and children that ended
            // together are collected back to back.
            continue;
        }
        for (auto& [child, r] : running) {
            double age = std::chrono::duration<double>(Clock::now() - r.started).count();
            if (!r.killed && age > jobs[r.index].timeoutSeconds) {
                kill(child, SIGKILL);
                // The entry stays in the map until waitpid collects the child; the flag keeps the
                // signal from being sent again.
                r.killed = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return outcomes;
}

}  // namespace app::pacing
