/*
 * Imitates one person's session: rounds of menu, showroom, level selection and a game, with random
 * pauses between the steps. FromRequest builds the plan from text, and Play then runs the rounds,
 * using CareerPlan::Drive for levels and EndlessPlan::Run for endless runs. Linger does the
 * pausing and is also where the player leaves for another app; it relies on nextSwitchAway_, which
 * Play sets before the first call. All random choices draw on rng_, and pace_ stretches or
 * shortens the pauses.
 */
#include "app/autopilot/PlayerPlan.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/CareerPlan.h"
#include "app/autopilot/Controls.h"
#include "app/autopilot/EndlessPlan.h"
#include "app/autopilot/Steps.h"
#include "content/career/CareerLevels.h"
#include "game/career/CareerNames.h"
#include "game/shell/GameKeys.h"
#include "game/shell/SceneNames.h"
#include "game/shell/ShellNames.h"
#include "platform/engine/Application.h"
#include "platform/engine/ParseNumber.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/primary_ads/Sandbox.h"
#include "services/ads/AdsController.h"

namespace app {

namespace {
// With no active scene the answer is false for every name.
bool InScene(const char* name) {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s && s->name == name;
}
}  // namespace

std::optional<PlayerPlan::Profile> PlayerPlan::ProfileNamed(const std::string& name) {
    for (Profile p : {Profile::New, Profile::Returning, Profile::Offline, Profile::LowMemory})
        if (name == NameOf(p)) return p;
    return std::nullopt;
}

const char* PlayerPlan::NameOf(Profile profile) {
    switch (profile) {
        case Profile::New:
            return "new";
        case Profile::Returning:
            return "returning";
        case Profile::Offline:
            return "offline";
        case Profile::LowMemory:
            return "low-memory";
    }
    return "new";
}

// "player:returning:600" gives the returning profile for 600 seconds, and "player:new" keeps the
// default of 900. Without a colon the profile name is empty, matches nothing and is refused. A
// refusal returns null and fills in error; on success error is left untouched.
std::shared_ptr<PlayerPlan> PlayerPlan::FromRequest(const std::string& request, std::string& error) {
    // player:PROFILE[:SECONDS]
    std::string rest =
        request.substr(request.find(':') == std::string::npos ? request.size() : request.find(':') + 1);
    size_t colon = rest.find(':');
    std::string name = rest.substr(0, colon);
    std::optional<Profile> profile = ProfileNamed(name);
    double seconds = 900;
    bool ok = profile.has_value();
    if (ok && colon != std::string::npos) {
        std::optional<double> parsed =
            engine::ParseNumber<double>(std::string_view(rest).substr(colon + 1), 0.0, kMaxRunSeconds);
        // The range given to the parser starts at 0, so zero itself has to be turned away here.
        ok = parsed && *parsed > 0;
        if (ok) seconds = *parsed;
    }
    if (!ok) {
        error =
            "player:PROFILE[:SECONDS] needs a profile (new, returning, offline or low-memory) and a positive "
            "number of seconds (at most " +
            std::to_string(static_cast<int>(kMaxRunSeconds)) + "), not '" + request + "'";
        return nullptr;
    }
    return std::make_shared<PlayerPlan>(*profile, seconds);
}

PlayerPlan::PlayerPlan(Profile profile, double seconds)
    : profile_(profile), seconds_(seconds), rng_(static_cast<uint32_t>(engine::Random::Range(0, 1 << 30))) {
    // Drawn in the body because Uniform needs rng_ to be seeded first. A higher pace means a
    // slower player: at 1.5, a pause of 2 to 6 seconds becomes 3 to 9.
    pace_ = Uniform(0.7f, 1.5f);
}

float PlayerPlan::Uniform(float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(rng_);
}

std::string PlayerPlan::Describe() const {
    char pace[16];
    std::snprintf(pace, sizeof pace, "%.2f", pace_);
    return std::string("player session (") + NameOf(profile_) + ") for " +
           std::to_string(static_cast<int>(seconds_)) + " s at pace " + pace;
}

std::string PlayerPlan::PlayedSummary() const {
    return "played " + std::to_string(static_cast<int>(seconds_)) + " s: " + std::to_string(levelsPlayed_) +
           " career level(s), " + std::to_string(runsPlayed_) + " endless run(s)";
}

// A player lingers on a screen; a phone player also leaves for another app every few minutes
// and comes back (the game is paused meanwhile, as the operating system does).
engine::Routine PlayerPlan::Linger(Autopilot& pilot, float low, float high) {
    co_await engine::WaitForSecondsRealtime(Uniform(low, high) * pace_);
    // When an ad is up the switch is only put off: nextSwitchAway_ stays in the past, so the next
    // Linger without an ad makes it.
    if (engine::Time::realtimeSinceStartupAsDouble() < nextSwitchAway_ || steps::AdUp()) co_return;
    float away = Uniform(5, 40);
    pilot.transcript().Line("background: away for " + std::to_string(static_cast<int>(away)) + " s");
    pilot.events().Background(true);
    engine::Application::SetPaused(true);
    // The wait has to run on real time, since the game is paused around it.
    co_await engine::WaitForSecondsRealtime(away);
    engine::Application::SetPaused(false);
    pilot.events().Background(false);
    // Counted from the return, not from the departure. At pace 1.2 the next switch falls due 180
    // to 396 seconds from now.
    nextSwitchAway_ = engine::Time::realtimeSinceStartupAsDouble() + Uniform(150, 330) * pace_;
}

engine::Routine PlayerPlan::MaybeWatchRewarded(Autopilot& pilot) {
    float chance = profile_ == Profile::Returning ? 0.4f : 0.8f;
    // The returning profile goes on in about 40 of 100 rounds, the others in about 80. Leaving
    // here, or when no video is ready, presses nothing, so the menu stays as it was.
    if (Uniform(0, 1) > chance) co_return;
    if (!Tarnwick::Ads::AdsController::Instance()->IsRewardReady(true)) co_return;
    AWAIT(steps::Press(pilot, ShellNames::kFreeCashButton));
    AWAIT(steps::Press(pilot, ShellNames::kWatchButton, 20));
    // The video plays; once it has closed the offer panel is gone. A video that does not come
    // is given up on, as a player closes the offer.
    double until = engine::Time::realtimeSinceStartupAsDouble() + 10;
    while (!steps::AdUp() && engine::Time::realtimeSinceStartupAsDouble() < until)
        co_await engine::NextFrame{};
    // The loop above ends on an ad or on the 10 second limit, so the ad is checked again to tell
    // which. If no Close button can be reached, the plan goes on without a press.
    if (!steps::AdUp()) {
        pilot.transcript().Line("player: no rewarded video came; closing the offer");
        if (Controls::Press("Close")) pilot.transcript().Line("press: Close");
        AWAIT(Linger(pilot, 1, 2));
        co_return;
    }
    AWAIT(steps::WaitForAdToClose(pilot, 120));
    AWAIT(Linger(pilot, 1, 3));
}

engine::Routine PlayerPlan::PlayCareerLevel(Autopilot& pilot) {
    // Picks the furthest unlocked level. A missing or zero value gives level 1, and a value beyond
    // the last level gives the last one, which is then played again in later rounds.
    int level = std::clamp(engine::Settings::GetInt(GameKeys::kUnlockLevels, 1), 1,
                           content::career::kCareerLevelCount);
    AWAIT(steps::Press(pilot, ShellNames::kLevelButtonPrefix + std::to_string(level)));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kCareer, 60));
    bool failed = false;
    // Passing the flag keeps a timeout from ending the session: the player goes home from a failed
    // level as from a delivered one, and both count in levelsPlayed_.
    AWAIT(CareerPlan::Drive(pilot, &failed));
    ++levelsPlayed_;
    pilot.transcript().Line(std::string("player: level ") + std::to_string(level) +
                            (failed ? " failed" : " delivered"));
    AWAIT(Linger(pilot, 1, 4));
    AWAIT(steps::Press(pilot, CareerNames::kHomeButton));
}

engine::Routine PlayerPlan::Play(Autopilot& pilot) {
    // Compared with the time since startup, so the first switch is counted from the engine's start
    // and not from this point.
    nextSwitchAway_ = Uniform(150, 330) * pace_;
    AWAIT(steps::WaitForScene(pilot, SceneNames::kMainMenu, 60));
    // The loop has no end condition of its own; rounds follow one another for as long as the
    // routine is run.
    for (int round = 0;; ++round) {
        // Endless runs end on the main menu and career levels in the showroom, so only a round
        // after a career level has to step back.
        if (!InScene(SceneNames::kMainMenu)) {
            // Back from the showroom after a career level.
            AWAIT(steps::Press(pilot, ShellNames::kBackButton));
            AWAIT(steps::WaitForScene(pilot, SceneNames::kMainMenu, 60));
        }
        AWAIT(Linger(pilot, 2, 6));
        AWAIT(MaybeWatchRewarded(pilot));
        // A panel left open over the menu (the free-cash offer when another ad took the video's
        // turn) is closed, as a player would.
        if (!Controls::IsReachable(ShellNames::kPlayButton) && Controls::Press("Close")) {
            pilot.transcript().Line("press: Close (a panel covered " + std::string(ShellNames::kPlayButton) +
                                    ")");
            AWAIT(Linger(pilot, 1, 2));
        }
        AWAIT(steps::Press(pilot, ShellNames::kPlayButton));
        AWAIT(steps::WaitForScene(pilot, SceneNames::kShowroom));
        AWAIT(Linger(pilot, 1, 4));
        AWAIT(steps::Press(pilot, ShellNames::kSelectButton));
        AWAIT(steps::WaitForScene(pilot, SceneNames::kLevelSelection));
        AWAIT(Linger(pilot, 1, 3));
        // A returning player mostly plays short endless runs between career levels.
        bool endless = profile_ == Profile::Returning && round % 3 != 2;
        // A returning player's rounds 0 and 1 are endless, round 2 is a career level, 3 and 4 are
        // endless again. The other profiles play a career level every round.
        if (endless) {
            AWAIT(steps::Press(pilot, ShellNames::kEndlessModeButton));
            AWAIT(steps::WaitForScene(pilot, SceneNames::kEndless, 60));
            // Run presses home before it returns, which is why the main menu is awaited next. At
            // pace 1.5 the run lasts 45 to 120 seconds of game time.
            AWAIT(EndlessPlan::Run(pilot, Uniform(30, 80) * pace_));
            ++runsPlayed_;
            AWAIT(steps::WaitForScene(pilot, SceneNames::kMainMenu, 60));
        } else {
            AWAIT(PlayCareerLevel(pilot));
            AWAIT(steps::WaitForScene(pilot, SceneNames::kShowroom, 60));
        }
    }
}

}  // namespace app
