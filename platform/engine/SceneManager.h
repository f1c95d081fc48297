#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Event.h"
#include "platform/engine/Scene.h"

namespace engine {

using SceneBuilder = std::function<void(Scene&)>;

struct BuildListEntry {
    std::string name;
    SceneBuilder build;
};

// Scenes by name and build index. Loads requested in a frame happen at the next frame's
// scene-loading step; asynchronous loads advance one step per frame.
class World;

class SceneManager {
public:
    explicit SceneManager(World& world) : world_(world) {}
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    static void SetBuildList(std::vector<BuildListEntry> list);
    static const std::vector<BuildListEntry>& buildList();
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);  // -1 when absent

    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static Scene* GetSceneByName(const std::string& name);

    // Raised after a scene was built and its objects awoken.
    static Event<void(Scene&, LoadSceneMode)>& sceneLoaded();

    // Frame step 2 (called by the World).
    void ProcessLoads();
    Scene* BuildNow(int buildIndex, LoadSceneMode mode);

    std::vector<std::unique_ptr<Scene>> scenes;  // loaded scenes, persistent and templates first
    Scene* active = nullptr;
    Scene* building = nullptr;

private:
    struct Request {
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;  // null for LoadScene
        bool unload = false;
        std::string unloadName;
        int framesWaited = 0;
    };
    static SceneManager& Self();
    static int Resolve(const std::string& name);
    static std::shared_ptr<AsyncOperation> Queue(int buildIndex, LoadSceneMode mode, bool async);
    void Unload(Scene* scene);

    World& world_;  // whose objects the loads build and destroy
    std::vector<BuildListEntry> buildList_;
    std::vector<Request> requests_;
    Event<void(Scene&, LoadSceneMode)> sceneLoaded_{"SceneManager.sceneLoaded"};
    friend class World;
};

}  // namespace engine
