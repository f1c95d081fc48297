/*
 * Owns a running world: its scene objects, its systems, and the lists, timers and queues that
 * drive behaviours frame by frame. Install tears down the previous world, publishes the new one
 * and then runs the installer; Frame runs the moments in a fixed order and ends with the deferred
 * destroys. Callbacks may create, disable or destroy objects in the middle of a walk, so the loops
 * use indexes, snapshots and Refs that are checked again, and removal leaves null slots to be
 * compacted later. Other threads hand work in through PostToMain, under the mutex that also guards
 * the swap of worlds.
 */
#include "platform/engine/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unordered_map>

#include "platform/engine/Check.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectTable.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/SceneObject.h"

namespace engine {

namespace {
// The installed world. The lock is held while a world is swapped so that work posted from
// another thread either reaches the world that is current or is refused, never a dead one.
std::mutex gWorldMutex;
// Written under the mutex, but read without it by Get and Current.
std::atomic<World*> gWorld{nullptr};
std::atomic<bool> gTearingDown{false};  // Get() still answers while the world's destructor runs
// The installed world's main thread, kept outside it: worker threads ask for it, and the world
// may be freed under them.
std::atomic<std::thread::id> gMainThread{};

void Teardown() {
    World* old = nullptr;
    {
        std::lock_guard lock(gWorldMutex);
        old = gWorld.load();
        if (!old) return;
        // The queue is emptied and the flag raised under one lock, so nothing can be posted in
        // between to a world that is about to die.
        old->DropMainThreadWork();
        gTearingDown = true;
    }
    // Deleted without the lock, since a destructor that posts work would block on it. gWorld still
    // points to the old world, so its destructors can call Get().
    delete old;
    {
        std::lock_guard lock(gWorldMutex);
        gWorld = nullptr;
        gMainThread = std::thread::id();
        gTearingDown = false;
    }
    // The statics that outlive one world go back to their first values with it.
    ResetRegistry::ResetAll();
}

Scene* MakeScene(SceneManager& sm, std::string name, bool persistent, bool templates) {
    auto s = std::make_unique<Scene>();
    s->name = std::move(name);
    s->isLoaded = true;
    s->persistent = persistent;
    s->templates = templates;
    // Stays valid when the scene list grows, because the list holds pointers and not the scenes
    // themselves.
    Scene* raw = s.get();
    sm.scenes.push_back(std::move(s));
    return raw;
}
}  // namespace

World::World(std::unique_ptr<RealClock> clock, RunConfig config)
    : config_(std::move(config)), clock_(std::move(clock)), scenes_(*this) {
    // Counts all worlds of the process from 1, so a later world never shares the serial of an
    // earlier one.
    static std::atomic<uint64_t> worlds{0};
    serial_ = ++worlds;
    objectsVersion_.fetch_add(1, std::memory_order_relaxed);
    // Null for a clock that is not virtual; Frame then advances nothing.
    virtualClock_ = dynamic_cast<VirtualClock*>(clock_.get());
    realStart_ = clock_->Now();
    persistent_ = MakeScene(scenes_, "DontDestroyOnLoad", true, false);
    templates_ = MakeScene(scenes_, "Templates", false, true);
    // The active scene exists from the start, so CreateObject has somewhere to put an object
    // without a parent.
    scenes_.active = MakeScene(scenes_, "Untitled", false, false);
}

void World::AttachInput(InputSystem& input) {
    RICKSHAW_CHECK(!input_, "the world's input system is attached once, at set-up");
    input_ = &input;
}

World::~World() {
    // Tear down without callbacks: the run is over. Objects go before the systems they use.
    for (auto& l : lists_) l.clear();
    invokes_.clear();
    // All hierarchy links are cut before the first object is freed, so no destructor can follow
    // one to an object that is already gone.
    for (auto& o : objects_) {
        if (!o) continue;
        o->transform_->parent_ = nullptr;
        o->transform_->children_.clear();
    }
    // Newest first, and one at a time: the vector keeps its size while destructors run.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
    objects_.clear();
    // Systems go in the reverse of their install order: each may use those installed before it.
    while (!systems_.empty()) {
        // The slot is cleared before the system dies, so a lookup from its destructor finds null
        // and not a half-destroyed system.
        std::replace(systemSlots_.begin(), systemSlots_.end(), systems_.back().get(),
                     static_cast<System*>(nullptr));
        systems_.pop_back();
    }
    input_ = nullptr;
}

void World::SystemFault(const std::type_info& type, const char* what) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Copied before the free below: the demangled text is allocated with malloc. If demangling
    // fails, the raw type name is used.
    const std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    CheckFailed("installed at set-up", "system " + name + " " + what, __FILE__, __LINE__);
}

// A missing system is reported as a fault. If the report returns, the system is made on the spot,
// so that the caller still gets a valid reference.
System& World::GetSystemById(TypeId id, const std::type_info& type, SystemMakerFn make) {
    if (System* s = FindSystemById(id)) return *s;
    SystemFault(type, "was used but never installed");
    if (!make) {
        // One that is given its dependencies at install cannot be made here.
        std::fputs("rickshaw: a system that needs its dependencies cannot be put in place\n", stderr);
        std::abort();
    }
    std::unique_ptr<System> made = make();
    System& raw = *made;
    AddSystem(id, std::move(made));
    return raw;
}

// The first installation wins: a second one is reported and its new system is destroyed on return.
System& World::InstallSystemById(TypeId id, const std::type_info& type, std::unique_ptr<System> system) {
    if (System* existing = FindSystemById(id)) {
        SystemFault(type, "is installed twice");
        return *existing;
    }
    System& raw = *system;
    AddSystem(id, std::move(system));
    return raw;
}

System* FindSystemById(World& world, TypeId id) {
    return world.FindSystemById(id);
}
System& InstallSystemById(World& world, TypeId id, const std::type_info& type,
                          std::unique_ptr<System> system) {
    return world.InstallSystemById(id, type, std::move(system));
}

void World::AddSystem(TypeId id, std::unique_ptr<System> system) {
    // The slot table is indexed by type id and may have gaps: id 5 in a table of 3 grows it to 6,
    // with null in between. systems_ owns the systems and keeps the install order, which the frame
    // loops and the teardown follow.
    if (systemSlots_.size() <= id) systemSlots_.resize(id + 1, nullptr);
    systemSlots_[id] = system.get();
    systems_.push_back(std::move(system));
}

World& World::Get() {
    World* w = gWorld.load(std::memory_order_acquire);
    if (!w) {
        std::fputs("rickshaw: the engine was used with no world installed\n", stderr);
        std::abort();
    }
    return *w;
}
World* World::Current() {
    return gWorld.load(std::memory_order_acquire);
}
// False while the old world is being destroyed, although Get() still answers then.
bool World::Exists() {
    return Current() != nullptr && !gTearingDown;
}
// A null world leaves none installed. An installer needs a world that is not null.
void World::Install(std::unique_ptr<World> world, SystemInstaller installer) {
    Teardown();
    World* installed = world.get();
    {
        std::lock_guard lock(gWorldMutex);
        if (installed) gMainThread = installed->mainThread_;
        gWorld = world.release();
    }
    // Runs after the world is published and without the lock, so systems being set up can call
    // World::Get() and post work.
    if (installer) installer(*installed);
}
void World::Uninstall() {
    Teardown();
}

bool World::IsMainThread() {
    return gWorld.load(std::memory_order_acquire) &&
           gMainThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void World::SetMainThread(std::thread::id id) {
    std::lock_guard lock(gWorldMutex);
    mainThread_ = id;
    // A world that is not installed yet just remembers the id; Install publishes it later.
    if (gWorld.load() == this) gMainThread = id;
}

// Returns false when there is no world or it is being torn down, and the work is then discarded.
// The locks are taken in the order world, then queue, as in Teardown; the reverse order could
// deadlock.
bool World::PostToMain(std::function<void()> work) {
    std::lock_guard lock(gWorldMutex);
    World* w = gWorld.load();
    if (!w || gTearingDown) return false;
    std::lock_guard queue(w->mainWorkMutex_);
    w->mainWork_.push_back(std::move(work));
    return true;
}

void World::DrainMainThreadWork() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mainWorkMutex_);
        // The work runs without the lock and may post more, which waits for the next drain.
        // Without the swap, such a post would deadlock or grow the list being walked.
        batch.swap(mainWork_);
    }
    for (auto& w : batch) Guarded("main-thread work", w);
}

void World::DropMainThreadWork() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(mainWorkMutex_);
        dropped.swap(mainWork_);
    }
    // Destroyed outside the lock: a captured object's destructor may post again.
}

// ---------------------------------------------------------------- frame

void World::Frame(double realSeconds) {
    if (virtualClock_) virtualClock_->Advance(std::max(0.0, realSeconds));

    // 1. Clocks
    time_.unscaledDeltaTime = std::min<double>(std::max(0.0, realSeconds), time_.maximumDeltaTime);
    // If 0.5 s passed, the maximum is 0.1 and the scale 2, the unscaled step is 0.1 and the scaled
    // one 0.2. While time is held the scaled step is 0, but unscaled time and the frame count go
    // on.
    time_.deltaTime = time_.held ? 0.0 : time_.unscaledDeltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    ++time_.frameCount;
    // After the clocks and before any behaviour runs, so results from other threads are in place
    // for the whole frame.
    DrainMainThreadWork();

    // 2. Scene loading
    scenes_.ProcessLoads();
    // 3. Start
    RunStarts();
    // 4. Fixed steps with physics and contacts
    RunFixedSteps();
    // 5. Input
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->InputFrame();
    // 6. Pointer events, Update
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PointerEvents();
    RunList(ListedMoment::Update, &Behaviour::Update, "Update");
    // 7. Invoke timers, routines
    RunInvokes();
    // After Update and the timers, so that LateUpdate sees what the routines changed.
    routines_.Resume();
    // 8. LateUpdate, OnGUI, rendering
    RunList(ListedMoment::LateUpdate, &Behaviour::LateUpdate, "LateUpdate");
    RunList(ListedMoment::OnGUI, &Behaviour::OnGUI, "OnGUI");
    // Systems are walked by index throughout the frame, since a callback may add one and move the
    // vector's storage.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    // 9. Deferred destroys
    ProcessDestroys();
    // No list is being walked at this point, so entries may change their positions.
    CompactLists();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

void World::RunStarts() {
    // Start may bring new behaviours to life. They collect in pendingStart_ and get their own
    // Start in the next pass, still within this frame.
    for (int pass = 0; pass < 64 && !pendingStart_.empty(); ++pass) {
        // The two lists trade storage, so that neither allocates once both have grown.
        std::vector<Ref<Behaviour>> batch;
        batch.swap(startBatch_);
        batch.swap(pendingStart_);
        // Older objects start first, whatever order they were enabled in. References to destroyed
        // ones sort as 0 and are skipped below.
        std::stable_sort(batch.begin(), batch.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
            uint64_t oa = a ? a->creationOrder() : 0, ob = b ? b->creationOrder() : 0;
            return oa < ob;
        });
        for (auto& r : batch) {
            Behaviour* b = r.get();
            if (!b) continue;
            // Cleared before the live test: a behaviour disabled before its Start is dropped here,
            // and MakeLive can queue it again later.
            b->startQueued_ = false;
            if (!b->live_ || b->started_) continue;
            // Set before the call, so a behaviour that switches itself off and on inside Start is
            // not queued a second time.
            b->started_ = true;
            Guarded(*b, "Start", [&] { b->Start(); });
        }
        batch.clear();
        startBatch_.swap(batch);
    }
    // What is left starts next frame; a chain this long means Start keeps making new objects.
    RICKSHAW_CHECK(pendingStart_.empty(), "Start calls kept adding behaviours for 64 passes");
}

void World::RunFixedSteps() {
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over to the next frame.
    // The small tolerance keeps a rounding error from delaying a step that is due. The step must
    // be positive, or the loop would not end.
    time_.accumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    while (time_.accumulator >= step - 1e-9) {
        time_.accumulator -= step;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        RunList(ListedMoment::FixedUpdate, &Behaviour::FixedUpdate, "FixedUpdate");
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(static_cast<float>(step));
        time_.inFixedStep = false;
    }
}

void World::RunList(ListedMoment list, void (Behaviour::*moment)(), const char* name) {
    auto& l = lists_[static_cast<int>(list)];
    // Taken once, so behaviours listed during the walk wait for the next one. Access is by index
    // because listing may move the storage.
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = l[i];
        // Null marks an entry unlisted since the last compaction. A behaviour that is live but has
        // not had its Start is passed over, so Start comes before its first update.
        if (!b || !b->started_) continue;
        Guarded(*b, name, [&] { (b->*moment)(); });
    }
}

void World::RunInvokes() {
    const double now = time_.time;
    // Repeats added in the loop below get numbers from here on and are skipped in this frame. A
    // 0.1 s repeat in a 0.35 s frame therefore fires once, and the overdue calls follow one per
    // frame.
    const uint64_t seqLimit = invokeSeq_;
    std::vector<InvokeEntry> due;
    due.swap(dueInvokes_);  // its storage, kept from frame to frame
    for (auto it = invokes_.begin(); it != invokes_.end() && it->first.first <= now + 1e-9;) {
        if (it->first.second >= seqLimit) {
            ++it;
            continue;
        }
        // The next call counts from the due time and not from now, so repeats do not drift. A
        // target that is gone is not scheduled again.
        if (it->second.repeat > 0 && it->second.target)
            invokes_.emplace(std::make_pair(it->first.first + it->second.repeat, invokeSeq_++), it->second);
        // Moved only after the repeat was copied from it; the other order would schedule an empty
        // function.
        due.push_back(std::move(it->second));
        it = invokes_.erase(it);
    }
    for (auto& e : due) {
        // Looked up again for each call, because an earlier callback may have destroyed the
        // target.
        if (Behaviour* b = e.target.get()) Guarded(*b, e.name.empty() ? "Invoke" : e.name.c_str(), e.fn);
    }
    due.clear();
    dueInvokes_.swap(due);
}

// ---------------------------------------------------------------- lists

void World::List(Behaviour& b) {
    // Bit k of moments_ stands for list k. The stored index lets Unlist find the entry without a
    // search.
    for (int k = 0; k < kListedMoments; ++k) {
        if (!(b.moments_ & (1u << k))) continue;
        b.listIndex_[k] = static_cast<int32_t>(lists_[k].size());
        lists_[k].push_back(&b);
    }
}

void World::Unlist(Behaviour& b) {
    for (int k = 0; k < kListedMoments; ++k) {
        if (b.listIndex_[k] < 0) continue;
        // Leaves a hole instead of erasing, so a walk in progress keeps its position and the other
        // stored indexes stay right.
        lists_[k][b.listIndex_[k]] = nullptr;
        b.listIndex_[k] = -1;
        listsDirty_ = true;
    }
}

void World::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    for (int k = 0; k < kListedMoments; ++k) {
        auto& l = lists_[k];
        // The write position never passes the read position, so the list is packed in place and
        // keeps its order. [A, null, B] becomes [A, B], and B's stored index goes from 2 to 1.
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            if (!l[r]) continue;
            l[r]->listIndex_[k] = static_cast<int32_t>(w);
            l[w++] = l[r];
        }
        l.resize(w);
    }
}

// ---------------------------------------------------------------- lifecycle

void World::MakeLive(Behaviour& b) {
    // Marked and listed before OnEnable runs, so a behaviour that disables itself there goes
    // through MakeDead in a consistent state. Start is only queued; RunStarts calls it.
    b.live_ = true;
    List(b);
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        pendingStart_.emplace_back(&b);
    }
    Guarded(b, "OnEnable", [&] { b.OnEnable(); });
}

void World::MakeDead(Behaviour& b) {
    // Cleared before OnDisable, so that a nested change from inside the callback does not disable
    // the behaviour twice.
    b.live_ = false;
    Unlist(b);
    Guarded(b, "OnDisable", [&] { b.OnDisable(); });
}

void World::OnComponentAttached(SceneObject& owner, Component& c) {
    objectsVersion_.fetch_add(1, std::memory_order_relaxed);
    if (deferAwake_ > 0) return;  // the flush finds it through the object
    auto* b = ComponentCast<Behaviour>(&c);
    if (!b || !owner.activeInHierarchy()) return;
    // Awake may destroy its own component, so this is tested before b is used again.
    Ref<Behaviour> alive(b);
    if (!b->awoken_) {
        b->awoken_ = true;
        Guarded(*b, "Awake", [&] { b->Awake(); });
    }
    // Awake may also have disabled the component, made it live through a nested call or
    // deactivated its object; each is checked before OnEnable.
    if (alive && b->enabled_ && !b->live_ && owner.activeInHierarchy()) MakeLive(*b);
}

void World::ActivateTree(SceneObject& o) {
    Ref<SceneObject> self(&o);
    // Walked by index because Awake may add components, which are then visited as well.
    for (size_t i = 0; i < o.components_.size() && self; ++i) {
        auto* b = ComponentCast<Behaviour>(o.components_[i].get());
        if (!b) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            Guarded(*b, "Awake", [&] { b->Awake(); });
        }
        // Awake may have removed the component, so the slot is compared with the pointer before b
        // is read.
        if (self && i < o.components_.size() && o.components_[i].get() == b && b->enabled_ && !b->live_ &&
            o.activeInHierarchy())
            MakeLive(*b);
    }
    if (!self || !o.activeInHierarchy()) return;
    // The children sit on a shared stack from this position up. Nested calls push above them and
    // cut back to their own start, so each level finds its part unchanged.
    const size_t first = PushChildren(o);
    for (size_t i = first; i < treeWalk_.size(); ++i) {
        Ref<SceneObject> k = treeWalk_[i];  // a copy: the walk below grows the stack
        if (k && k->activeInHierarchy()) ActivateTree(*k);
    }
    treeWalk_.erase(treeWalk_.begin() + static_cast<std::ptrdiff_t>(first), treeWalk_.end());
}

void World::DeactivateTree(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i)
        if (auto* b = ComponentCast<Behaviour>(o.components_[i].get()); b && b->live_) MakeDead(*b);
    // Routines of the whole object stop here, after its behaviours had their OnDisable.
    routines_.StopAllOfObject(&o);
    const size_t first = PushChildren(o);
    for (size_t i = first; i < treeWalk_.size(); ++i) {
        Ref<SceneObject> k = treeWalk_[i];
        // A child switched off on its own was inactive before, together with all below it, so it
        // is skipped.
        if (k && k->activeSelf_) DeactivateTree(*k);
    }
    treeWalk_.erase(treeWalk_.begin() + static_cast<std::ptrdiff_t>(first), treeWalk_.end());
}

// The children as they are now, on the walk's stack above the parent's: what their OnEnable or
// OnDisable does to the hierarchy does not change which ones are visited.
size_t World::PushChildren(SceneObject& o) {
    const size_t first = treeWalk_.size();
    for (Transform* t : o.transform_->children()) treeWalk_.emplace_back(t->gameObject());
    return first;
}

void World::OnActivated(SceneObject& root) {
    if (deferAwake_ > 0) return;  // awoken by the flush
    ActivateTree(root);
}

void World::OnDeactivated(SceneObject& root) {
    DeactivateTree(root);
}

void World::OnBehaviourEnabledChanged(Behaviour& b) {
    SceneObject* o = b.gameObject();
    // A behaviour that is not awake yet needs nothing here: the code that awakens it reads
    // enabled_ afterwards.
    if (!o || deferAwake_ > 0 || !b.awoken_ || !o->activeInHierarchy()) return;
    if (b.enabled_ && !b.live_) MakeLive(b);
    if (!b.enabled_ && b.live_) MakeDead(b);
}

void World::EndDeferAwake() {
    // Deferrals nest, and only the outermost end does the scan.
    if (--deferAwake_ > 0) return;
    // Everything that changed while deferred is found by scanning the objects: any awake-able
    // behaviour on an active object that is not yet live gets Awake/OnEnable now.
    std::vector<Ref<SceneObject>> snapshot;
    // A snapshot of references, because Awake may create objects and grow objects_, or destroy
    // some still to be visited.
    snapshot.reserve(objects_.size());
    for (auto& o : objects_)
        if (o && !o->destroyPending_) snapshot.emplace_back(o.get());
    for (auto& r : snapshot) {
        SceneObject* o = r.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size() && r; ++i) {
            auto* b = ComponentCast<Behaviour>(o->components_[i].get());
            if (!b) continue;
            Ref<Behaviour> alive(b);
            if (!b->awoken_) {
                b->awoken_ = true;
                Guarded(*b, "Awake", [&] { b->Awake(); });
            }
            // Checks both the component and its object, as Awake can remove either.
            if (alive && r && b->enabled_ && !b->live_ && o->activeInHierarchy()) MakeLive(*b);
        }
    }
}

// ---------------------------------------------------------------- objects

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    auto o = std::unique_ptr<SceneObject>(new SceneObject());
    SceneObject* raw = o.get();
    raw->world_ = this;
    raw->name = std::move(name);
    // A child joins its parent's scene. Without a parent, the scene being built comes before the
    // active one.
    raw->scene_ =
        parent ? parent->gameObject()->scene_ : (scenes_.building ? scenes_.building : scenes_.active);
    objects_.push_back(std::move(o));
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
    }
    // Done after linking, since the result depends on the parent.
    raw->RefreshActiveInHierarchy();
    objectsVersion_.fetch_add(1, std::memory_order_relaxed);
    return raw;
}

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
    std::vector<const SceneObject*> sources;
    std::vector<int> parentOf;
    // Lists each parent before its children, with the parent's index. For A with children B and C,
    // and D under B, the order is A, B, D, C and the parents are -1, 0, 1, 0.
    std::function<void(const SceneObject*, int)> collect = [&](const SceneObject* s, int p) {
        int me = static_cast<int>(sources.size());
        sources.push_back(s);
        parentOf.push_back(p);
        for (Transform* c : s->transform_->children()) collect(c->gameObject(), me);
    };
    collect(&original, -1);

    // New ids are reserved for the whole tree before the first copy is made, so an id is known
    // even for an object copied later.
    CloneMap map;
    for (const SceneObject* s : sources) {
        map.Add(s->id(), objectTable_.Reserve());
        for (auto& c : s->components_) map.Add(c->id(), objectTable_.Reserve());
    }

    // Holds back Awake and OnEnable until the copies are complete and linked.
    BeginDeferAwake();
    Scene* target =
        parent ? parent->gameObject()->scene_ : (scenes_.building ? scenes_.building : scenes_.active);
    std::vector<SceneObject*> clones;
    clones.reserve(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const SceneObject* s = sources[i];
        auto o = std::unique_ptr<SceneObject>(new SceneObject(*s));
        SceneObject* raw = o.get();
        raw->world_ = this;
        raw->scene_ = target;
        for (auto& c : s->components_) {
            std::unique_ptr<Component> copy = c->cloner_ ? c->cloner_(*c) : nullptr;
            if (!copy) {
                Log::Error("Instantiate: a component of '" + s->name + "' cannot be copied");
                // Its reserved slot is never bound: free it, so references to it read as null.
                if (const ObjectId* reserved = map.Find(c->id())) objectTable_.Release(*reserved);
                continue;
            }
            copy->owner_ = raw;
            // Passed on so that the copy can be instantiated in turn.
            copy->cloner_ = c->cloner_;
            copy->typeId_ = c->typeId_;
            if (auto* t = ComponentCast<Transform>(copy.get()); t && !raw->transform_) raw->transform_ = t;
            raw->components_.push_back(std::move(copy));
        }
        // The Transform copy took no hierarchy; link it here.
        Transform* parentT = parentOf[i] >= 0 ? clones[parentOf[i]]->transform_ : parent;
        if (parentT) {
            raw->transform_->parent_ = parentT;
            parentT->children_.push_back(raw->transform_);
        }
        raw->RefreshActiveInHierarchy();
        clones.push_back(raw);
        objects_.push_back(std::move(o));
    }
    objectsVersion_.fetch_add(1, std::memory_order_relaxed);
    // Runs the callbacks held back, unless an outer deferral is still open.
    EndDeferAwake();
    return clones.front();
}

void World::Destroy(SceneObject* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        delayedDestroys_.push_back({Ref<SceneObject>(object), {}, time_.time + delay});
        return;
    }
    // A second request for the same object is ignored, so it is queued once. It stays usable until
    // ProcessDestroys runs at the end of the frame.
    if (object->destroyPending_) return;
    object->destroyPending_ = true;
    object->transform_->ReportChange();  // its colliders leave the simulation at the next sync
    destroyObjects_.emplace_back(object);
}

void World::Destroy(Component* component, float delay) {
    // A Transform cannot be destroyed by itself; the hierarchy code reads it on every object.
    if (!component || ComponentCast<Transform>(component)) return;
    if (delay > 0) {
        delayedDestroys_.push_back({{}, Ref<Component>(component), time_.time + delay});
        return;
    }
    destroyComponents_.emplace_back(component);
}

// Does not wait for the end of the frame: callbacks run and the whole tree is freed before it
// returns.
void World::DestroyImmediate(SceneObject* object) {
    if (object) DestroyTree(object);
    RemoveDestroyedObjects();
}

void World::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    // The whole tree moves from its root down, so that parent and children stay in one scene.
    SceneObject* root = object->transform_->root()->gameObject();
    std::function<void(SceneObject*)> move = [&](SceneObject* o) {
        o->scene_ = persistent_;
        for (Transform* c : o->transform_->children()) move(c->gameObject());
    };
    move(root);
    root->RefreshActiveInHierarchy();
}

void World::ProcessDestroys() {
    // OnDestroy may destroy more objects; those are handled in the next pass of the same frame.
    for (int pass = 0; pass < 16; ++pass) {
        for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
            if (it->due <= time_.time + 1e-9) {
                if (it->object) Destroy(it->object.get(), 0);
                if (it->component) Destroy(it->component.get(), 0);
                it = delayedDestroys_.erase(it);
            } else {
                ++it;
            }
        }
        if (destroyObjects_.empty() && destroyComponents_.empty()) break;
        // Moved out first, so that requests made by the callbacks go to fresh lists and not to the
        // ones being walked. The clear calls give the moved-from vectors a known state.
        auto objects = std::move(destroyObjects_);
        auto components = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();
        // Components go before objects, while their owners still exist. Each reference is tested,
        // so something queued twice or already freed is skipped.
        for (auto& c : components)
            if (c) DestroyComponentNow(c.get());
        for (auto& o : objects)
            if (o) DestroyTree(o.get());
    }
    // Left for the next frame; OnDestroy calls that destroy more for 16 passes are a fault.
    RICKSHAW_CHECK(destroyObjects_.empty() && destroyComponents_.empty(),
                   "OnDestroy calls kept destroying objects for 16 passes");
    RemoveDestroyedObjects();
}

void World::DestroyComponentNow(Component* c) {
    SceneObject* o = c->gameObject();
    if (auto* b = ComponentCast<Behaviour>(c)) {
        // The order is OnDisable, stop the routines, OnDestroy, tell the systems, then free. A
        // behaviour that never had its Awake gets no OnDestroy.
        if (b->live_) MakeDead(*b);
        routines_.StopAllOf(b);
        if (b->awoken_) Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    for (auto& s : systems_) s->ComponentDestroyed(*c);
    if (o) o->RemoveComponent(c);
}

void World::DestroyTree(SceneObject* object) {
    DestroyTrees({object});
}

void World::DestroyTrees(const std::vector<SceneObject*>& roots) {
    std::vector<SceneObject*> tree;
    std::function<void(SceneObject*)> collect = [&](SceneObject* o) {
        tree.push_back(o);
        for (Transform* c : o->transform_->children()) collect(c->gameObject());
    };
    std::vector<Ref<SceneObject>> rootRefs;
    for (SceneObject* root : roots)
        if (root) {
            rootRefs.emplace_back(root);
            collect(root);
        }
    if (tree.empty()) return;
    std::vector<Ref<SceneObject>> refs(tree.begin(), tree.end());
    // The whole tree is marked before the first callback, so a callback that calls Destroy on any
    // of these objects has no effect.
    for (auto& r : refs) {
        r->destroyPending_ = true;
        r->transform_->ReportChange();
    }
    // OnDisable runs for all the trees before the first OnDestroy. References are tested each time
    // because a callback may free an object.
    for (auto& r : refs) {
        if (!r) continue;
        for (size_t i = 0; i < r->components_.size(); ++i)
            if (auto* b = ComponentCast<Behaviour>(r->components_[i].get()); b && b->live_) MakeDead(*b);
        routines_.StopAllOfObject(r.get());
    }
    for (auto& r : refs) {
        if (!r) continue;
        for (size_t i = 0; i < r->components_.size(); ++i) {
            auto* b = ComponentCast<Behaviour>(r->components_[i].get());
            if (!b) continue;
            // Stopped again, because an OnDisable may have started a routine after the first stop.
            routines_.StopAllOf(b);
            if (b->awoken_) Guarded(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
        for (auto& c : r->components_) {
            Component* comp = c.get();
            // Systems are told while the component is still whole, so they can read it to drop
            // what they hold.
            for (auto& s : systems_) s->ComponentDestroyed(*comp);
        }
    }
    // Delete leaves first so that every Transform detaches from a live parent; one pass over the
    // object list finds them all.
    for (auto& root : rootRefs)
        if (root) root->transform_->DetachFromParent();
    // Maps each object to its place in the tree order, so one pass over objects_ finds every slot
    // instead of one search per object.
    std::unordered_map<const SceneObject*, size_t> order;
    for (size_t i = 0; i < refs.size(); ++i)
        if (refs[i]) order.emplace(refs[i].get(), i);
    std::vector<std::unique_ptr<SceneObject>*> slots(refs.size(), nullptr);
    for (auto& slot : objects_)
        if (auto it = order.find(slot.get()); slot && it != order.end()) slots[it->second] = &slot;
    // Backwards through a parent-first order, so A, B, D, C is freed as C, D, B, A. The slots
    // point into objects_, so that vector must not grow or shrink in this loop; emptied slots stay
    // until RemoveDestroyedObjects.
    for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
        if (!*it) continue;
        (*it)->reset();
        objectsDirty_ = true;
    }
}

void World::RemoveDestroyedObjects() {
    if (!objectsDirty_) return;
    objectsDirty_ = false;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
}

void World::DestroySceneObjects(Scene* scene) {
    // Just the roots are gathered, as DestroyTrees finds the children. Passing them as one batch
    // lets every OnDisable in the scene run before the first OnDestroy.
    std::vector<SceneObject*> roots;
    for (auto& o : objects_)
        if (o && o->scene_ == scene && !o->transform_->parent()) roots.push_back(o.get());
    DestroyTrees(roots);
    RemoveDestroyedObjects();
}

// ---------------------------------------------------------------- invoke

void World::ScheduleInvoke(Behaviour* target, std::function<void()> fn, double delay, double repeat,
                           std::string name) {
    // The key is the due time and then a running number, so calls due at the same moment run in
    // the order they were scheduled. A negative delay counts as 0, and a repeat of 0 means once.
    invokes_.emplace(std::make_pair(time_.time + std::max(0.0, delay), invokeSeq_++),
                     InvokeEntry{Ref<Behaviour>(target), std::move(fn), repeat, std::move(name)});
}

void World::CancelInvokes(const Behaviour* target, const std::string* name) {
    for (auto it = invokes_.begin(); it != invokes_.end();) {
        // A null name cancels every timer of the target.
        bool match = it->second.target.get() == target && (!name || it->second.name == *name);
        it = match ? invokes_.erase(it) : std::next(it);
    }
}

void World::DispatchApplicationPause(bool paused) {
    // Collected first, because a callback may create or destroy objects while objects_ would still
    // be walked.
    std::vector<Ref<Behaviour>> targets;
    for (auto& o : objects_) {
        if (!o || !o->activeInHierarchy()) continue;
        for (auto& c : o->components_)
            if (auto* b = ComponentCast<Behaviour>(c.get());
                b && b->live_ && (b->moments_ & kMomentApplicationPause))
                targets.emplace_back(b);
    }
    for (auto& t : targets)
        if (t) Guarded(*t, "OnApplicationPause", [&] { t->OnApplicationPause(paused); });
}

}  // namespace engine
