/*
 * Runs a scripted play session from a text request to an exit code. Launch turns the request into
 * a plan and puts the component on an object that outlives scene changes; Start connects the
 * observers and runs the plan as a coroutine. Update then polls for ads, closes them and checks
 * the plan's two time limits. Every ending goes through Finish, which disconnects the log and ad
 * sinks, writes the closing lines and fixes the result that exitCode returns.
 */
#include "app/autopilot/Autopilot.h"

#include <optional>
#include <string_view>

#include "app/autopilot/CareerPlan.h"
#include "app/autopilot/CrashPlan.h"
#include "app/autopilot/EndlessPlan.h"
#include "app/autopilot/PausePlan.h"
#include "app/autopilot/PlayerPlan.h"
#include "app/autopilot/SessionPlan.h"
#include "app/autopilot/TourPlan.h"
#include "content/career/CareerLevels.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/ParseNumber.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/primary_ads/Sandbox.h"
#include "services/ads/AdsTrace.h"

namespace app {

namespace {
// Without a colon it succeeds and leaves out alone, so the caller's default applies: "career"
// plays level 1 and "career:3" level 3.
template <class T>
bool ParseSuffix(const std::string& request, size_t colon, T min, T max, T& out) {
    if (colon == std::string::npos) return true;
    std::optional<T> value = engine::ParseNumber<T>(std::string_view(request).substr(colon + 1), min, max);
    if (value) out = *value;
    return value.has_value();
}
}  // namespace

std::shared_ptr<SessionPlan> Autopilot::Plan(const std::string& request, std::string& error) {
    size_t colon = request.find(':');
    // With no colon, find returns npos and substr takes the whole request as the mode.
    std::string mode = request.substr(0, colon);
    std::shared_ptr<SessionPlan> plan;
    if (mode == "career") {
        int level = 1;
        if (!ParseSuffix(request, colon, 1, content::career::kCareerLevelCount, level)) {
            error = "career:LEVEL needs a level number from 1 to " +
                    std::to_string(content::career::kCareerLevelCount) + ", not '" + request + "'";
            return nullptr;
        }
        plan = std::make_shared<CareerPlan>(level);
    } else if (mode == "endless") {
        double seconds = 120;
        // The range starts at 0, so the extra test is what refuses "endless:0".
        if (!ParseSuffix(request, colon, 0.0, kMaxRunSeconds, seconds) || seconds <= 0) {
            error = "endless:SECONDS needs a positive number of seconds, at most " +
                    std::to_string(static_cast<int>(kMaxRunSeconds)) + ", not '" + request + "'";
            return nullptr;
        }
        plan = std::make_shared<EndlessPlan>(seconds);
    } else if (mode == "player") {
        plan = PlayerPlan::FromRequest(request, error);
        // The player plan parses its own suffix and is handed error to explain a refusal.
        if (!plan) return nullptr;
    } else if (mode == "tour" && colon == std::string::npos) {
        // Modes without a suffix insist on there being no colon, so "tour:5" ends in the unknown
        // mode message and its suffix is not silently dropped.
        plan = std::make_shared<TourPlan>();
    } else if (mode == "crash" && colon == std::string::npos) {
        plan = std::make_shared<CrashPlan>();
    } else if (mode == "pause" && colon == std::string::npos) {
        plan = std::make_shared<PausePlan>();
    } else {
        error = "unknown autoplay mode '" + request +
                "' (career[:LEVEL], endless[:SECONDS], tour, crash, pause or player:PROFILE[:SECONDS])";
        return nullptr;
    }
    return plan;
}

Autopilot* Autopilot::Launch(const std::string& request, std::string& error) {
    // Parsed before the object is created, so a bad request leaves nothing behind in the scene.
    std::shared_ptr<SessionPlan> plan = Plan(request, error);
    if (!plan) return nullptr;
    engine::SceneObject* host = engine::SceneObject::Create("Autopilot");
    engine::DontDestroyOnLoad(host);
    Autopilot* pilot = host->AddComponent<Autopilot>();
    // Has to be set before Start runs, as Start and Update use the plan without a null check.
    pilot->plan = plan;
    return pilot;
}

// Call this before Start, which writes the "start" line and connects the decision sink only if the
// file is already open.
bool Autopilot::OpenEventLog(const std::string& path, std::string& error) {
    return events_.Open(path, error);
}

void Autopilot::Start() {
    transcript_.Line("autopilot: " + plan->Describe() + " (seed " + std::to_string(engine::Random::seed()) +
                     ")");
    // The callbacks below can outlive this component, so they hold a Ref and test it before each
    // use.
    engine::Ref<Autopilot> self(this);
    engine::SceneManager::sceneLoaded().Add([self](engine::Scene& scene, engine::LoadSceneMode mode) {
        if (!self) return;
        bool additive = mode == engine::LoadSceneMode::Additive;
        self->observer_.SceneLoaded(scene.name, additive);
        self->events_.SceneLoaded(scene.name, additive);
    });
    if (events_.isOpen()) {
        events_.Started(plan->Describe());
        Tarnwick::Ads::AdsTrace::SetSink([self](const Tarnwick::Ads::AdsDecision& d) {
            if (self) self->events_.Decision(d);
        });
    }
    engine::Log::SetSink([self](const engine::LogLine& line) {
        // The thread test comes first, so a line logged on another thread touches neither the
        // reference nor the observer. Such lines are not counted.
        if (engine::MainThread::IsMainThread() && self)
            self->observer_.CountLogLine(static_cast<int>(line.level), line.text);
    });
    // Started last, so that scene loads and log lines caused by the plan's first steps are already
    // observed.
    StartCoroutine(plan->Play(*this), "Play");
}

void Autopilot::Update() {
    observer_.Poll();
    // Polled before ads are closed, so the log notes an earned reward while the overlay is still
    // there to ask.
    events_.Poll();
    CloseAdsAsAViewer();
    // PlayUntil is measured on the real clock and TimeLimit on game time. The goal is tested
    // first, so it wins when both fall due in the same frame.
    if (!finished_ && engine::Time::realtimeSinceStartupAsDouble() >= plan->PlayUntil())
        Finish(true, plan->PlayedSummary());
    if (!finished_ && engine::Time::time() > plan->TimeLimit())
        Finish(false, "time limit of " + std::to_string(static_cast<int>(plan->TimeLimit())) + " s reached");
}

// Headless runs have the sandbox's scripted viewer; in a window the autopilot is the viewer:
// it watches a full-screen ad for a few seconds (a rewarded one until the reward) and closes it.
void Autopilot::CloseAdsAsAViewer() {
    primary_ads::Sandbox* sandbox = primary_ads::Sandbox::Find();
    if (!sandbox || sandbox->viewerActive()) return;
    auto overlay = sandbox->FullScreenOverlay();
    if (!overlay || !overlay->closable) return;
    bool rewarded = overlay->kind == primary_ads::AdOverlay::Kind::Rewarded;
    // A rewarded ad is held until its reward is earned, however long it has been up. Other kinds
    // close once more than 2 seconds have passed: at 2.0 the ad stays, at 2.1 it goes.
    if ((rewarded && overlay->rewardEarned) || (!rewarded && overlay->secondsShown > 2.0)) overlay->Close();
}

void Autopilot::Finish(bool reachedGoal, const std::string& reason) {
    if (finished_) return;
    // Set before the rest, so a call to Finish made while this one is running returns at once and
    // cannot write a second ending.
    finished_ = true;
    succeeded_ = reachedGoal;
    observer_.Poll();
    // The observer's pending output goes out first, so that it stands above the closing lines in
    // the transcript.
    observer_.Flush();
    engine::Log::SetSink(nullptr);
    if (events_.isOpen()) {
        Tarnwick::Ads::AdsTrace::SetSink(nullptr);
        events_.Ended(reachedGoal, reason);
    }
    // The count is only reported. The exit code follows reachedGoal alone, so a session with
    // errors can still return 0.
    transcript_.Line("errors: " + std::to_string(observer_.unexpectedErrors()));
    transcript_.Line(std::string("end: ") + (reachedGoal ? "goal reached" : "goal not reached") + " - " +
                     reason);
    StopAllCoroutines();
    // The headless loop watches finished(); a window closes like a player quitting.
    if (!engine::Application::isHeadless()) engine::Application::Quit();
}

}  // namespace app
