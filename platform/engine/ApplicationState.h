/*
 * Holds one world's application-wide settings and flags as a System, along with the threads that
 * wait for started URL openers.
 */
#pragma once
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/System.h"

namespace engine {

struct ApplicationState : System {
    // Destroying a std::thread that is still joinable terminates the program, so the reapers are
    // joined first; this blocks until their openers have exited.
    ~ApplicationState() override {
        for (auto& t : reapers) t.join();
    }

    int targetFrameRate = -1;
    int sleepTimeout = -2;  // system setting
    std::string identifier = "com.tarnwick.rickshaw";
    std::string dataPath;
    bool dataPathCreated = false;
    bool headless = false;
    int reachabilityOverride = -1;
    std::string urlOpener = "xdg-open";
    std::vector<std::string> openedUrls;
    bool quit = false;
    unsigned pauseCauses = 0;          // Application::PauseCause bits
    std::vector<std::thread> reapers;  // each waits for one started URL opener
};

}  // namespace engine
