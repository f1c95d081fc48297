#pragma once
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"

namespace engine {

// What Application asks of the operating system: a process on the desktop
// (ApplicationHost.cpp), the browser in the web build (web/ApplicationHost.cpp).
struct ApplicationHost {
    // Whether a network interface other than loopback is up.
    static NetworkReachability Reachability();
    // Shows `url` with `opener` (a program on the desktop); a thread that waits for the
    // program goes into `reapers`. False, with the error logged, when nothing could start;
    // `onFailure` runs on the main thread then, or later when the opener fails.
    static bool Open(const std::string& opener, const std::string& url, std::vector<std::thread>& reapers,
                     std::function<void()> onFailure);
};

}  // namespace engine
