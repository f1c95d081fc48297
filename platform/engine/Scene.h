#pragma once
#include <string>
#include <vector>

namespace engine {

class SceneObject;

enum class LoadSceneMode { Single, Additive };

// A loaded scene: its objects are those whose scene() is this one.
class Scene {
public:
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;
    bool persistent = false;  // the scene of objects that survive loads
    bool templates = false;   // the hidden scene that holds object templates

    std::vector<SceneObject*> GetRootGameObjects() const;
    bool IsValid() const { return isLoaded; }
};

}  // namespace engine
