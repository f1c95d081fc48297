#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/engine/WebRequest.h"
#include "platform/engine/ui/Screen.h"

namespace engine {

// Per-run engine values that are not tied to an object: written on the main loop, read by the
// window layer, the renderer and ad overlays from their threads (atomics, so a reader always
// sees a whole value). The World owns one, so a fresh world starts from the defaults.
struct EngineState {
    struct {
        std::atomic<int> width{Screen::kDefaultWidth};
        std::atomic<int> height{Screen::kDefaultHeight};
        std::atomic<float> dpi{Screen::kDefaultDpi};
        std::atomic<bool> fullScreen{false};
        std::atomic<uint64_t> version{1};
    } screen;
    struct {
        std::atomic<float> volume{1.0f};
    } listener;
    struct {
        // QualityLevel values; -1 is unset, -2 (forced only) asks for the automatic level.
        std::atomic<int> forced{-1};  // the command line's
        std::atomic<int> choice{-1};
        std::atomic<int> automatic{3};  // High, until the governor measures otherwise
        std::atomic<uint64_t> version{0};
    } quality;
    std::atomic<int> vibrations{0};

    WebRequestOptions webDefaults;  // main loop only

    // The device identifier as last read, with the data folder it was read from.
    std::string identifierDataPath;
    std::string identifier;
};

}  // namespace engine
