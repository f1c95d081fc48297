#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/engine/InstallSystem.h"
#include "platform/engine/System.h"
#include "platform/engine/TypeId.h"

namespace engine {

class InputSystem;
class ObjectTable;
class RoutineScheduler;
class SceneManager;
class SceneObject;
class World;
struct EngineState;
struct RunConfig;
struct TimeState;

// The facade line: the static facades (Time, Settings, Input, SceneManager, Physics, ...) and
// the components that register with a system reach the installed world through here, and
// nothing else below the frame driver asks for the ambient world. Keeps World.h out of every
// file that only needs one part of it.
class CurrentWorld {
public:
    static bool Exists();  // installed and not being torn down
    static World& Get();   // a fault (ends the program) when none is installed

    // A system of the installed world; one that was not installed is a fault (World::GetSystem).
    template <class S>
    static S& System() {
        return static_cast<S&>(SystemById(TypeIdOf<S, engine::System>(), typeid(S), SystemMaker<S>()));
    }
    // Null when no world exists or it has no such system.
    template <class S>
    static S* FindSystem() {
        return static_cast<S*>(FindSystemById(TypeIdOf<S, engine::System>()));
    }

    static const RunConfig* Config();  // null when no world exists
    static EngineState& State();
    static TimeState& Clocks();
    static double RealSecondsSinceStart();
    static SceneManager& Scenes();
    static RoutineScheduler& Routines();
    static ObjectTable& Table();
    static ObjectTable* TableIfAny();  // null when no world is installed
    static InputSystem& Inputs();      // installed first; any thread may feed it
    static const std::vector<std::unique_ptr<SceneObject>>& Objects();
    static uint64_t ObjectsVersion();  // World::objectsVersion, needs no world
    static void DispatchApplicationPause(bool paused);

    // Work for the installed world's main loop from any thread; false once no world takes it.
    static bool PostToMain(std::function<void()> work);
    static bool IsMainThread();
    static void MarkCurrentAsMain();

private:
    static engine::System& SystemById(TypeId id, const std::type_info& type, SystemMakerFn make);
    static engine::System* FindSystemById(TypeId id);
};

}  // namespace engine
