#pragma once

namespace engine {

// Progress of a scene load: holds at 0.9 while activation is not allowed.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool v) { allowSceneActivation_ = v; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool allowSceneActivation_ = true;
};

}  // namespace engine
