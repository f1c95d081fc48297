#pragma once
#include <string>

#include "platform/engine/QualityGovernor.h"

namespace engine {
class Scene;
}

namespace render {

// The quality governor as the window runs it: fed the cost of every frame, it sets the
// automatic quality level while Auto is in force and says in the log what it chose. Only the
// frames of a 3D scene count, never those under a full-screen ad or of a minimised window; a
// new scene is measured afresh.
class AutoQuality {
public:
    explicit AutoQuality(engine::QualityLevel start, const engine::QualityGovernor::Config& config = {});

    // After a frame: `now` in seconds of real time, `frameSeconds` what the frame cost,
    // `drew3D` whether the 3D pass drew anything.
    void Frame(double now, double frameSeconds, bool drew3D, bool minimized);

    const engine::QualityGovernor& governor() const { return governor_; }

private:
    engine::QualityGovernor governor_;
    const engine::Scene* scene_ = nullptr;
    std::string sceneName_;
    bool reported_ = false;  // the verdict of this scene is in the log
    double lastMean_ = 0;
};

}  // namespace render
