#pragma once

namespace engine {

// The tags every project has; game code gives them its own meaning through its names headers.
struct Tags {
    static constexpr const char* kUntagged = "Untagged";
    static constexpr const char* kPlayer = "Player";
    static constexpr const char* kMainCamera = "MainCamera";
    static constexpr const char* kFinish = "Finish";
    static constexpr const char* kRespawn = "Respawn";
};

}  // namespace engine
