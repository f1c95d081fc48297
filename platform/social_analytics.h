#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {
class World;
}  // namespace engine

namespace social_analytics {

// The social-network SDK's analytics surface. This build sends nothing: events are checked and
// counted, and logged at info level once the SDK is initialised.
using ParameterValue = std::variant<std::string, int64_t, double, bool>;
using Parameters = std::map<std::string, ParameterValue>;

class FB {
public:
    // Initialises the SDK; `onInitComplete` runs before Init returns.
    static void Init(std::function<void()> onInitComplete = {});
    static bool IsInitialized();
    // Before Init the event is dropped (logged).
    static void LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum = std::nullopt,
                            const Parameters& parameters = {});

    // Events accepted since start-up (they would have been sent).
    static int64_t loggedEventCount();
};

// Installs the SDK's per-run state into a new world.
void InstallSystems(engine::World& world);

}  // namespace social_analytics
