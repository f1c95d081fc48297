#include "app/pacing/PlayerProfile.h"

#include <fstream>

#include "app/autopilot/PlayerPlan.h"
#include "game/shell/GameKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Settings.h"
#include "platform/engine/WorldScope.h"
#include "services/core/ServiceKeys.h"

namespace app::pacing {

namespace {
int Between(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// A player who has played on earlier days: ads seen, levels unlocked, cash, the privacy notice
// and the showroom's guide behind them.
bool WriteReturningStore(const std::string& dir, std::mt19937& rng, std::string& error) {
    bool saved = false;
    {
        engine::WorldScope scope(std::make_unique<engine::VirtualClock>());
        engine::Application::SetPersistentDataPath(dir);
        engine::Settings::SetInt(Tarnwick::ServiceKeys::kTotalAdImpressions, Between(rng, 12, 80));
        engine::Settings::SetInt(GameKeys::kUnlockLevels, Between(rng, 3, 9));
        engine::Settings::SetInt(GameKeys::kCash, Between(rng, 200, 3000));
        engine::Settings::SetInt(Tarnwick::ServiceKeys::kAppLaunchCount, Between(rng, 3, 30));
        engine::Settings::SetInt(GameKeys::kShowroomTutorialDone, 1);
        engine::Settings::SetInt(Tarnwick::ServiceKeys::kPrivacy, 6676);
        engine::Settings::SetInt(GameKeys::kVolumeChosen, 1);
        saved = engine::Settings::Save();
    }
    if (!saved) error = "could not write the returning player's store in " + dir;
    return saved;
}

// A phone low on memory: below the advisor's critical or its near-critical threshold of the
// shipped configuration, with a small heap that still has room.
bool WriteLowMemoryProfile(const std::string& dir, std::mt19937& rng, std::string& error) {
    int available = Between(rng, 0, 1) == 0 ? Between(rng, 60, 95) : Between(rng, 105, 145);
    std::ofstream out(dir + "/device-profile.json");
    out << "{\n  \"sdkInt\": 29,\n  \"release\": \"10\",\n  \"manufacturer\": \"Tarnwick\",\n"
        << "  \"model\": \"Low-memory phone\",\n  \"simCountryIso\": \"in\",\n  \"networkCountryIso\": "
           "\"in\",\n"
        << "  \"availableMemoryMB\": " << available << ",\n  \"totalMemoryMB\": 2048,\n"
        << "  \"lowMemoryThresholdMB\": 64,\n  \"heapMaxMB\": 96,\n  \"heapTotalMB\": 64,\n"
        << "  \"heapFreeMB\": 32\n}\n";
    if (!out) error = "could not write the low-memory device profile in " + dir;
    return static_cast<bool>(out);
}
}  // namespace

const std::vector<PlayerProfile>& PlayerProfile::All() {
    static const std::vector<PlayerProfile> profiles = {
        {PlayerPlan::NameOf(PlayerPlan::Profile::New), "new player"},
        {PlayerPlan::NameOf(PlayerPlan::Profile::Returning), "returning player"},
        {PlayerPlan::NameOf(PlayerPlan::Profile::Offline), "offline player"},
        {PlayerPlan::NameOf(PlayerPlan::Profile::LowMemory), "low-memory device"},
    };
    return profiles;
}

bool PlayerProfile::PrepareDataFolder(const std::string& dir, std::mt19937& rng, std::string& error) const {
    if (name == "returning") return WriteReturningStore(dir, rng, error);
    if (name == "low-memory") return WriteLowMemoryProfile(dir, rng, error);
    return true;
}

std::vector<std::string> PlayerProfile::GameArguments(const std::string& dir,
                                                      const std::string& remoteConfigUrl) const {
    // Offline: the document is never fetched (nothing listens on the discard port), so the
    // built-in parameters and the start-up fallback apply.
    std::vector<std::string> args = {
        "--remote-config", name == "offline" ? "http://127.0.0.1:9/remote-config.json" : remoteConfigUrl};
    if (name == "low-memory") {
        args.push_back("--device-profile");
        args.push_back(dir + "/device-profile.json");
    }
    return args;
}

}  // namespace app::pacing
