#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/InstallSystem.h"
#include "platform/engine/ObjectTable.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/RunConfig.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/System.h"
#include "platform/engine/SystemInstaller.h"
#include "platform/engine/TimeState.h"
#include "platform/engine/TypeId.h"

namespace engine {

class InputSystem;
class SceneObject;
class Transform;

// All engine state of one run: the object table, objects, scenes, clocks, per-moment lists,
// timers, routines, main-thread work and systems. One frame is one call of Frame(); a run
// installs one World (WorldScope) and a test harness makes a fresh one per test.
class World {
public:
    // `config` is applied at once (data folder, headless); the stand-ins read their files from it.
    explicit World(std::unique_ptr<RealClock> clock, RunConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The installed world. There is no implicit one: using the engine before a world is
    // installed (or after it is gone) is a fault and ends the program with a message.
    static World& Get();
    static World* Current();  // null when none; still the old world while it is torn down
    static bool Exists();     // installed and not being torn down
    // Tears the current world down first; `installer` then adds the higher layers' systems to
    // the installed world.
    static void Install(std::unique_ptr<World> world, SystemInstaller installer = nullptr);
    static void Uninstall();

    void Frame(double realSeconds);

    // Work handed to this world's main loop from any thread; false once no world takes it.
    static bool PostToMain(std::function<void()> work);
    void DrainMainThreadWork();
    void DropMainThreadWork();
    // Whether the calling thread runs the installed world's main loop. Any thread may ask, also
    // while a world is torn down: the answer comes from a copy of the id, never from the world.
    static bool IsMainThread();
    std::thread::id mainThread() const { return mainThread_; }
    void SetMainThread(std::thread::id id);

    uint64_t serial() const { return serial_; }  // distinct for every world of the process
    ObjectTable& objectTable() { return objectTable_; }
    InputSystem& input() { return *input_; }
    // The input system, which any thread may feed; the engine's installer attaches it first.
    void AttachInput(InputSystem& input);
    EngineState& state() { return state_; }
    const RunConfig& config() const { return config_; }
    RealClock& clock() { return *clock_; }
    VirtualClock* virtualClock() { return virtualClock_; }
    TimeState& time() { return time_; }
    double realStart() const { return realStart_; }
    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }
    Scene* persistentScene() const { return persistent_; }
    Scene* templateScene() const { return templates_; }

    // Systems are installed once, at set-up, by the installer chain WorldScope runs: the
    // engine's own (InstallEngineSystems), then the higher layers'; a world made alone has none. They run
    // their frame steps in install order and go in the reverse order. Getting one that was not installed is a
    // fault (release builds log it and install it there, so the run goes on).
    template <class S, class... Args>
    S& InstallSystem(Args&&... args) {
        return engine::InstallSystem<S>(*this, std::forward<Args>(args)...);
    }
    template <class S>
    S& GetSystem() {
        const TypeId id = TypeIdOf<S, System>();
        if (id < systemSlots_.size() && systemSlots_[id]) return *static_cast<S*>(systemSlots_[id]);
        return static_cast<S&>(GetSystemById(id, typeid(S), SystemMaker<S>()));
    }
    template <class S>
    S* FindSystem() {
        return static_cast<S*>(FindSystemById(TypeIdOf<S, System>()));
    }
    // The same by type id, for the facades that do not see World.h: `make` puts a missing one
    // in place after the fault (null: it cannot be made without its dependencies, so it ends
    // the program).
    System* FindSystemById(TypeId id) const { return id < systemSlots_.size() ? systemSlots_[id] : nullptr; }
    System& GetSystemById(TypeId id, const std::type_info& type, SystemMakerFn make);
    // Adds `system` under `id`; an id already taken is a fault and keeps the first (`system`
    // may then be null).
    System& InstallSystemById(TypeId id, const std::type_info& type, std::unique_ptr<System> system);
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    // Objects
    SceneObject* CreateObject(std::string name, Transform* parent);
    SceneObject* Instantiate(const SceneObject& original, Transform* parent);
    void Destroy(SceneObject* object, float delay);
    void Destroy(Component* component, float delay);
    void DestroyImmediate(SceneObject* object);
    void DontDestroyOnLoad(SceneObject* object);
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    // Grows whenever an object or a component is added in any world (or a world is made), so a
    // lookup kept from an equal value still lists every candidate; destroyed ones read as null.
    static uint64_t objectsVersion() { return objectsVersion_.load(std::memory_order_relaxed); }

    // Lifecycle plumbing used by SceneObject and Behaviour.
    void OnComponentAttached(SceneObject& owner, Component& c);
    void OnActivated(SceneObject& root);
    void OnDeactivated(SceneObject& root);
    void OnBehaviourEnabledChanged(Behaviour& b);
    void BeginDeferAwake() { ++deferAwake_; }
    void EndDeferAwake();
    bool deferringAwake() const { return deferAwake_ > 0; }

    // Invoke timers on the game clock.
    void ScheduleInvoke(Behaviour* target, std::function<void()> fn, double delay, double repeat,
                        std::string name);
    void CancelInvokes(const Behaviour* target, const std::string* name);

    // Destroys every object of `scene` at once (single loads and unloads).
    void DestroySceneObjects(Scene* scene);

    // Dispatch helpers for systems.
    void DispatchApplicationPause(bool paused);
    // Counters for tests and benchmarks.
    size_t listedCount(ListedMoment list) const { return lists_[static_cast<int>(list)].size(); }

private:
    void RunStarts();
    void RunFixedSteps();
    void RunList(ListedMoment list, void (Behaviour::*moment)(), const char* name);
    void RunInvokes();
    void ProcessDestroys();
    void DestroyTree(SceneObject* object);
    void DestroyTrees(const std::vector<SceneObject*>& roots);
    void DestroyComponentNow(Component* c);
    void List(Behaviour& b);
    void Unlist(Behaviour& b);
    void CompactLists();
    void MakeLive(Behaviour& b);
    void MakeDead(Behaviour& b);
    void ActivateTree(SceneObject& o);
    void DeactivateTree(SceneObject& o);
    size_t PushChildren(SceneObject& o);  // the first index of o's children on treeWalk_
    void RemoveDestroyedObjects();
    void AddSystem(TypeId id, std::unique_ptr<System> system);
    void SystemFault(const std::type_info& type, const char* what);

    // First member: every object releases its slot here as it goes, so the table goes last.
    ObjectTable objectTable_;
    EngineState state_;
    std::mutex mainWorkMutex_;
    std::vector<std::function<void()>> mainWork_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    uint64_t serial_;

    RunConfig config_;
    std::unique_ptr<RealClock> clock_;
    VirtualClock* virtualClock_ = nullptr;
    double realStart_ = 0;
    TimeState time_;
    SceneManager scenes_;
    Scene* persistent_ = nullptr;
    Scene* templates_ = nullptr;
    RoutineScheduler routines_;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    std::vector<Behaviour*> lists_[kListedMoments];
    bool listsDirty_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<Ref<Behaviour>> startBatch_;  // storage RunStarts trades with pendingStart_
    std::vector<Ref<SceneObject>> treeWalk_;  // the children still to visit in (de)activations
    int deferAwake_ = 0;

    struct InvokeEntry {
        Ref<Behaviour> target;
        std::function<void()> fn;
        double repeat;
        std::string name;
    };
    std::multimap<std::pair<double, uint64_t>, InvokeEntry> invokes_;
    std::vector<InvokeEntry> dueInvokes_;  // RunInvokes' storage
    uint64_t invokeSeq_ = 0;

    struct PendingDestroy {
        Ref<SceneObject> object;
        Ref<Component> component;
        double due;  // game time
    };
    std::vector<PendingDestroy> delayedDestroys_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool objectsDirty_ = false;
    static inline std::atomic<uint64_t> objectsVersion_{0};

    std::vector<std::unique_ptr<System>> systems_;  // install order
    std::vector<System*> systemSlots_;              // by system type id; null where none was added
    InputSystem* input_ = nullptr;                  // installed first, read from any thread
};

}  // namespace engine
