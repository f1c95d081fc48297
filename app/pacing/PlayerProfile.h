#pragma once
#include <random>
#include <string>
#include <vector>

namespace app::pacing {

// One kind of player the lab plays: what their install holds before the session starts and how
// the game is started for them. Every session gets a data folder of its own.
struct PlayerProfile {
    std::string name;   // the autopilot's profile name ("new", "returning", ...)
    std::string label;  // for tables

    static const std::vector<PlayerProfile>& All();

    // Fills a fresh data folder as this player's install holds it; `error` set on failure.
    bool PrepareDataFolder(const std::string& dir, std::mt19937& rng, std::string& error) const;
    // The game's arguments that make this player (beyond data folder, seed and autopilot).
    std::vector<std::string> GameArguments(const std::string& dir, const std::string& remoteConfigUrl) const;
};

}  // namespace app::pacing
