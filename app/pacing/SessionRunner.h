#pragma once
#include <functional>
#include <string>
#include <vector>

namespace app::pacing {

// Plays sessions as child processes of this executable, a few at a time, each with its own
// data folder; stdout and stderr of a session go to files in its folder.
class SessionRunner {
public:
    struct Job {
        std::vector<std::string> args;  // after the program name
        std::string dir;                // transcript.txt and stderr.txt go here
        double timeoutSeconds = 120;    // wall time; then the session is killed
    };
    struct Outcome {
        std::string status;  // "ok", "stuck" (the autopilot gave up), "crashed", "timed out", "not played"
        int exitCode = 0;
        double wallSeconds = 0;
    };

    explicit SessionRunner(int jobs) : jobs_(jobs < 1 ? 1 : jobs) {}
    // Runs every job; `done(index, outcome)` is called as each ends, on this thread. Once
    // `stop()` is true, the running sessions are ended (SIGTERM, then SIGKILL after a grace
    // period) and reported "stopped", and the jobs not yet started "not played".
    std::vector<Outcome> Run(const std::vector<Job>& jobs,
                             const std::function<void(size_t, const Outcome&)>& done,
                             const std::function<bool()>& stop = {});

private:
    int jobs_;
};

}  // namespace app::pacing
