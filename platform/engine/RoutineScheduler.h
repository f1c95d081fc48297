#pragma once
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {

class Behaviour;
class SceneObject;

// Runs routines: each entry is a stack of coroutines (a nested routine on top of the one that
// awaits it). Entries resume in the order they were started.
class RoutineScheduler {
public:
    ~RoutineScheduler();

    RoutineId Start(Behaviour* owner, Routine routine, std::string name);
    void Stop(RoutineId id);
    void StopAllOf(const Behaviour* owner);
    void StopAllOfObject(const SceneObject* object);
    void Resume();  // one scan: every routine whose wait is over
    size_t count() const { return entries_.size(); }

private:
    struct Entry {
        RoutineId id = 0;
        Ref<Behaviour> owner;
        const SceneObject* object = nullptr;
        std::string name;
        std::vector<Routine::Handle> stack;
        bool stopped = false;
        bool running = false;
    };
    bool Ready(const Entry& e) const;
    void Drive(Entry& e);
    static void DestroyStack(Entry& e);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 0;
    bool needsCompact_ = false;
};

}  // namespace engine
