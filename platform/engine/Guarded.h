#pragma once
#include <exception>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"

namespace engine {

// The one guard around every call from the engine into game code (lifecycle moments, contacts,
// UI events, routines, timers, main-thread work, scene builders). Whatever the call throws is
// logged at error level with the place it happened and goes no further, so the rest of the
// frame's calls still run. `where` is only built when something was thrown.
template <class F, class Where>
bool GuardedAt(Where&& where, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        Log::Error("Exception in " + where() + ": " + e.what());
    } catch (...) {
        Log::Error("Unknown exception in " + where());
    }
    return false;
}

// A call with no object behind it; `owner`, when given, names the object.
template <class F>
bool Guarded(const char* what, F&& f, const std::string* owner = nullptr) {
    return GuardedAt([&] { return owner ? *owner + "." + what : std::string(what); }, f);
}

// A call into one component: the error names its object and the moment ("Player.Update").
// The object is looked up again after the call, which may have destroyed it.
template <class F>
bool Guarded(const Component& target, const char* moment, F&& f) {
    Ref<const Component> alive(&target);
    return GuardedAt(
        [&] { return (alive ? alive->name() : std::string("(destroyed object)")) + "." + moment; }, f);
}

}  // namespace engine
