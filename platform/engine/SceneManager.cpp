/*
 * Loads and unloads scenes through a queue: the public calls only add requests, and nothing
 * changes until ProcessLoads works them off. It advances asynchronous loads step by step, then
 * hands each load to BuildNow and each unload to Unload, which alter the scene list and the active
 * scene. The static calls reach the current world's manager through Self.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>

#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {
// Frames an asynchronous load takes to reach 0.9: 0.3 per frame.
constexpr float kAsyncStep = 0.3f;
}  // namespace

SceneManager& SceneManager::Self() {
    return CurrentWorld::Scenes();
}

void SceneManager::SetBuildList(std::vector<BuildListEntry> list) {
    Self().buildList_ = std::move(list);
}
const std::vector<BuildListEntry>& SceneManager::buildList() {
    return Self().buildList_;
}
int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Self().buildList_.size());
}

int SceneManager::BuildIndexOf(const std::string& name) {
    auto& l = Self().buildList_;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i].name == name) return static_cast<int>(i);
    return -1;
}

// Reports an unknown name here and passes on -1, which Queue refuses without a second message.
int SceneManager::Resolve(const std::string& name) {
    int i = BuildIndexOf(name);
    if (i < 0)
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build settings or the "
                   "AssetBundle has not been loaded.");
    return i;
}

std::shared_ptr<AsyncOperation> SceneManager::Queue(int buildIndex, LoadSceneMode mode, bool async) {
    auto& self = Self();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(self.buildList_.size())) {
        if (buildIndex >= 0)
            Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded.");
        return nullptr;
    }
    // A synchronous load has no operation, so Queue returns null for it even when the request was
    // accepted.
    std::shared_ptr<AsyncOperation> op = async ? std::make_shared<AsyncOperation>() : nullptr;
    self.requests_.push_back(
        {.buildIndex = buildIndex, .mode = mode, .op = op, .unload = false, .unloadName = {}});
    return op;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Queue(Resolve(name), mode, false);
}
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Queue(buildIndex, mode, false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Queue(Resolve(name), mode, true);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    return Queue(buildIndex, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto& self = Self();
    if (!GetSceneByName(name)) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    Request r{
        .buildIndex = -1, .mode = LoadSceneMode::Additive, .op = op, .unload = true, .unloadName = name};
    self.requests_.push_back(std::move(r));
    return op;
}

Scene* SceneManager::GetActiveScene() {
    return Self().active;
}

// A scene still being built is not found, because isLoaded is set after its builder returns. Among
// loaded scenes of the same name the earliest in the list wins.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : Self().scenes)
        if (!s->persistent && !s->templates && s->isLoaded && s->name == name) return s.get();
    return nullptr;
}

Event<void(Scene&, LoadSceneMode)>& SceneManager::sceneLoaded() {
    return Self().sceneLoaded_;
}

void SceneManager::ProcessLoads() {
    if (requests_.empty()) return;
    std::vector<Request> pending;
    // Builders may request further loads. Taking the list out first keeps those additions from
    // disturbing the loop, and they wait for the next pass.
    pending.swap(requests_);
    std::vector<Request> keep;
    for (auto& r : pending) {
        if (r.unload) {
            // Looked up again because an earlier request in the same pass may have removed the
            // scene; the operation still completes, so nobody waits on it forever.
            if (Scene* s = GetSceneByName(r.unloadName)) Unload(s);
            r.op->progress_ = 1.0f;
            r.op->done_ = true;
            continue;
        }
        if (r.op) {
            // From 0, three passes give 0.3, 0.6 and 0.9, and the scene is built on the fourth at
            // the earliest.
            if (r.op->progress_ < 0.9f) {
                r.op->progress_ = std::min(0.9f, r.op->progress_ + kAsyncStep);
                keep.push_back(std::move(r));
                continue;
            }
            // Stays at 0.9 and is asked again each pass until activation is allowed.
            if (!r.op->allowSceneActivation_) {
                keep.push_back(std::move(r));
                continue;
            }
        }
        BuildNow(r.buildIndex, r.mode);
        if (r.op) {
            r.op->progress_ = 1.0f;
            r.op->done_ = true;
        }
    }
    // Requests made while building go after those still loading.
    keep.insert(keep.end(), std::make_move_iterator(requests_.begin()),
                std::make_move_iterator(requests_.end()));
    requests_ = std::move(keep);
}

void SceneManager::Unload(Scene* scene) {
    World& w = world_;
    // The objects go first, while the Scene they belong to still exists; the erase below frees it.
    w.DestroySceneObjects(scene);
    scene->isLoaded = false;
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == scene; });
    bool wasActive = active == scene;
    if (it != scenes.end()) scenes.erase(it);
    if (wasActive) {
        active = nullptr;
        // No break, so the last remaining ordinary scene becomes active. With none left, active
        // stays null.
        for (auto& s : scenes)
            if (!s->persistent && !s->templates) active = s.get();
    }
}

Scene* SceneManager::BuildNow(int buildIndex, LoadSceneMode mode) {
    World& w = world_;
    if (mode == LoadSceneMode::Single) {
        // Collected first because Unload erases from scenes, which would invalidate a loop running
        // over it.
        std::vector<Scene*> old;
        for (auto& s : scenes)
            if (!s->persistent && !s->templates) old.push_back(s.get());
        for (Scene* s : old) Unload(s);
    }
    auto scene = std::make_unique<Scene>();
    scene->name = buildList_[buildIndex].name;
    scene->buildIndex = buildIndex;
    Scene* raw = scene.get();
    scenes.push_back(std::move(scene));
    // Set before the builder runs, so code in it already sees the new active scene. An additive
    // load takes over only when no scene is active.
    if (mode == LoadSceneMode::Single || !active) active = raw;

    // Restored afterwards rather than cleared, so an enclosing build would get its own scene back.
    Scene* previousBuilding = building;
    building = raw;
    w.BeginDeferAwake();
    if (buildList_[buildIndex].build)
        GuardedAt([&] { return "the builder of scene '" + raw->name + "'"; },
                  [&] { buildList_[buildIndex].build(*raw); });
    building = previousBuilding;
    // Set before EndDeferAwake, so code run from there can already find this scene by name.
    raw->isLoaded = true;
    w.EndDeferAwake();
    // Reads the size anew each round, so a system appended during a SceneLoaded call is reached
    // too. Systems hear of the scene before the event's subscribers do.
    for (size_t i = 0; i < w.systems().size(); ++i) w.systems()[i]->SceneLoaded(*raw);
    sceneLoaded_.Invoke(*raw, mode);
    return raw;
}

}  // namespace engine
