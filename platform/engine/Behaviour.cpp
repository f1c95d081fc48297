/*
 * Hands a behaviour's enable changes, delayed calls and coroutines to the world that WorldOf
 * picks. The behaviour keeps its own flags, while timers and routines are filed with the world
 * under the behaviour's pointer, which CancelInvoke and StopAllCoroutines pass again to find them.
 * Missing scene references are reported through the log.
 */
#include "platform/engine/Behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {
// The world the behaviour's object lives in; one not attached yet belongs to the installed one.
World& WorldOf(const Behaviour& b) {
    const SceneObject* o = b.gameObject();
    return o && o->world() ? *o->world() : CurrentWorld::Get();
}
}  // namespace

// A copy starts its life anew: not awoken, not started; it keeps its settings.
Behaviour::Behaviour(const Behaviour& other)
    : Component(other), enabled_(other.enabled_), moments_(other.moments_) {}

void Behaviour::ReportMissing(const std::string& field) const {
    // Behaviour is polymorphic, so typeid of *this gives the concrete component type, not
    // Behaviour.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
    // mangled name is logged.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                    std::free);
    const std::string type = status == 0 && readable ? readable.get() : mangled;
    Log::Error("Missing reference: " + name() + " (" + type + ")." + field + " is not set in the scene");
}

void Behaviour::SetEnabled(bool value) {
    // Setting the current value again stops here, so the world hears only of real changes, and by
    // then enabled_ already holds the new value.
    if (enabled_ == value) return;
    enabled_ = value;
    WorldOf(*this).OnBehaviourEnabledChanged(*this);
}

void Behaviour::ScheduleInvoke(std::function<void()> fn, float seconds, float repeat, std::string name) {
    WorldOf(*this).ScheduleInvoke(this, std::move(fn), seconds, repeat, std::move(name));
}

void Behaviour::CancelInvoke(const std::string& name) {
    WorldOf(*this).CancelInvokes(this, &name);
}

RoutineId Behaviour::StartCoroutine(Routine routine, std::string name) {
    // Tests the object's state and not enabled_, so a disabled behaviour on an active object
    // passes. The id 0 reports that nothing was started.
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine '" + name + "' couldn't be started because the game object '" + this->name() +
                   "' is inactive!");
        return 0;
    }
    return WorldOf(*this).routines().Start(this, std::move(routine), std::move(name));
}

void Behaviour::StopCoroutine(RoutineId id) {
    WorldOf(*this).routines().Stop(id);
}
void Behaviour::StopAllCoroutines() {
    WorldOf(*this).routines().StopAllOf(this);
}

}  // namespace engine
