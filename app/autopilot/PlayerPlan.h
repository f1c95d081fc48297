#pragma once
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/autopilot/SessionPlan.h"

namespace app {

// A player's session of a set length, for studying what players see: plays career levels (and,
// for a returning player, endless runs) from the menu, takes rewarded videos the menu offers,
// and now and then switches to another app and back. `player:PROFILE[:SECONDS]`; the pace
// (how long the player lingers on menus, how long an endless run lasts, how often they switch
// away) is drawn from the seeded random generator, so sessions with different seeds differ.
class PlayerPlan : public SessionPlan {
public:
    enum class Profile { New, Returning, Offline, LowMemory };

    // Null with `error` set for a request it does not understand.
    static std::shared_ptr<PlayerPlan> FromRequest(const std::string& request, std::string& error);
    static std::optional<Profile> ProfileNamed(const std::string& name);
    static const char* NameOf(Profile profile);

    PlayerPlan(Profile profile, double seconds);
    std::string Describe() const override;
    engine::Routine Play(Autopilot& pilot) override;
    float TimeLimit() const override { return static_cast<float>(seconds_) * 2 + 600; }
    double PlayUntil() const override { return seconds_; }
    std::string PlayedSummary() const override;

private:
    engine::Routine Linger(Autopilot& pilot, float low, float high);
    engine::Routine MaybeWatchRewarded(Autopilot& pilot);
    engine::Routine PlayCareerLevel(Autopilot& pilot);
    float Uniform(float low, float high);

    Profile profile_;
    double seconds_;
    float pace_ = 1;  // 1 an average player; above lingers longer and plays longer runs
    std::mt19937 rng_;
    double nextSwitchAway_ = 0;  // real time
    int levelsPlayed_ = 0;
    int runsPlayed_ = 0;
};

}  // namespace app
