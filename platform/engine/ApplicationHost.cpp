#include "platform/engine/ApplicationHost.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

extern char** environ;

namespace engine {

NetworkReachability ApplicationHost::Reachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
        if (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6) up = true;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

bool ApplicationHost::Open(const std::string& opener, const std::string& url,
                           std::vector<std::thread>& reapers, std::function<void()> onFailure) {
    std::string program = opener;
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("OpenURL: cannot start " + program);
        if (onFailure) onFailure();
        return false;
    }
    // Reap it without blocking the frame: the opener returns at once on desktops. The world
    // joins these threads when it ends. An opener that fails (xdg-open finds no browser) is
    // reported on the main thread; a world that ended first drops the report.
    reapers.emplace_back([pid, program, onFailure = std::move(onFailure)]() mutable {
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        MainThread::Post([program, onFailure = std::move(onFailure)] {
            Log::Error("OpenURL: " + program + " could not open the link");
            if (onFailure) onFailure();
        });
    });
    return true;
}

}  // namespace engine
