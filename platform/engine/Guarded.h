#pragma once
#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace engine {

// Runs one call into game code; an exception it throws is logged at error level instead of
// crossing into the frame loop, so the rest of the frame's calls still run. `owner` names the
// object (its name is only read when something was thrown).
template <class F>
void Guarded(const char* what, F&& f, const std::string* owner = nullptr) {
    auto where = [&] { return owner ? *owner + "." + what : std::string(what); };
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in " + where() + ": " + e.what());
    } catch (...) {
        Log::Error("Unknown exception in " + where());
    }
}

}  // namespace engine
