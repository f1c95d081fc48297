#include "app/StopSignals.h"

#include <signal.h>

#include <atomic>

namespace app {

namespace {
std::atomic<int> gReceived{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void Record(int signal) {
    gReceived.store(signal);
}
}  // namespace

void StopSignals::Install() {
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // the second one takes the default action
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A launcher may have left them blocked: one that arrived already is taken now.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_UNBLOCK, &stops, nullptr);
}

int StopSignals::received() {
    return gReceived.load();
}

}  // namespace app
