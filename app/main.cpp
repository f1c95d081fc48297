#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/BuildInfo.h"
#include "app/ConfigCheck.h"
#include "app/Options.h"
#include "app/RenderBenchScene.h"
#include "app/RunEnd.h"
#include "app/StopSignals.h"
#include "app/autopilot/Autopilot.h"
#include "app/pacing/PacingLab.h"
#include "content/BuildList.h"
#include "content/ContentSystems.h"
#include "game/shell/GameKeys.h"
#include "game/shell/GameSettingS.h"
#include "platform/app_services.h"
#include "platform/engine.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/WorkerRequests.h"
#include "platform/engine/World.h"
#include "platform/engine/WorldScope.h"
#include "platform/engine/ui/Screen.h"
#include "platform/render/GameWindow.h"

namespace {

void InstallScenes() {
    content::InstallBuildList();
    app::AddRenderBenchScene();
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const engine::BuildListEntry& e : engine::SceneManager::buildList()) names.push_back(e.name);
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "'" : ", '") + n + "'";
    return text;
}

// What cut a session short when the autopilot had not ended it.
std::string LimitReason(const app::Options& opt, int64_t frames) {
    if (int signal = app::StopSignals::received())
        return std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM");
    if (engine::Application::quitRequested()) return "the game was quit";
    if (opt.frames && frames >= *opt.frames) return "stopped after --frames " + std::to_string(*opt.frames);
    if (opt.seconds && engine::Time::time() >= *opt.seconds) {
        char text[64];
        std::snprintf(text, sizeof text, "stopped after --seconds %g of game time", *opt.seconds);
        return text;
    }
    return "the run ended";
}

// Headless: frames on the wall clock, or back to back on the virtual clock under --fast.
int64_t RunHeadless(engine::World& world, engine::FrameDriver::Limits limits) {
    using namespace engine;
    const bool fast = world.config().fast;
    FrameDriver driver(world, std::move(limits));
    const double fastStep = 1.0 / 60.0;
    auto last = std::chrono::steady_clock::now();
    driver.Run([&] {
        if (fast) {
            // Worker threads (downloads, hosted services) live on the wall clock. The virtual clock
            // stands still until their answers are posted, so that a session replays the same for
            // the same seed; with nothing pending, frames run back to back. A stalled transfer
            // holds it for its own timeout once, then its failure arrives.
            WorkerRequests::WaitWhilePending();
            return fastStep;
        }
        auto now = std::chrono::steady_clock::now();
        double step = std::chrono::duration<double>(now - last).count();
        last = now;
        int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
        double budget = 1.0 / fps - step;
        if (driver.frames() > 0 && budget > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(budget));
            now = std::chrono::steady_clock::now();
            step += std::chrono::duration<double>(now - last).count();
            last = now;
        }
        return step;
    });
    return driver.frames();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    if (argc > 1 && std::string(argv[1]) == "pacing")
        return app::pacing::PacingLab::Main(std::vector<std::string>(argv + 2, argv + argc));
    // Before anything else: a signal during the start-up ends the run as one during play does.
    app::StopSignals::Install();
    app::Options opt = app::Options::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (opt.version) {
        std::printf("rickshaw %s (commit %s)\n", app::BuildInfo::version(), app::BuildInfo::commit());
        return 0;
    }
    if (opt.help) {
        WorldScope names(std::make_unique<VirtualClock>(), {}, &content::InstallSystems);
        InstallScenes();
        std::fputs(app::Options::Usage(SceneNames()).c_str(), stdout);
        return 0;
    }
    if (!opt.error.empty()) {
        std::fprintf(stderr, "rickshaw: %s\n", opt.error.c_str());
        return 2;
    }
    RunConfig config = opt.ToRunConfig();
    if (std::string problem = app::CheckConfigFiles(config); !problem.empty()) {
        std::fprintf(stderr, "rickshaw: %s\n", problem.c_str());
        return 2;
    }
    // Always on stderr, as the lines above: the game's own log of them is off unless --verbose.
    for (const std::string& line : app::CheckConfigFolder(config))
        std::fprintf(stderr, "rickshaw: %s\n", line.c_str());

    std::unique_ptr<RealClock> clock;
    if (config.fast)
        clock = std::make_unique<VirtualClock>();
    else
        clock = std::make_unique<SteadyClock>();
    // Every return below tears the world down in order, before process-wide objects go.
    WorldScope run(std::move(clock), config, &content::InstallSystems);
    Log::SetForceEnabled(opt.verbose);
    if (opt.dpi) Screen::SetDpi(*opt.dpi);  // a window's front end keeps telling it after this
    // Chance differs from launch to launch unless a seed is asked for (reproducible runs).
    Random::InitState(config.seed ? *config.seed : Random::EntropySeed());
    Log::Info("random seed: " + std::to_string(Random::seed()));

    InstallScenes();
    if (!opt.scene.empty() && SceneManager::BuildIndexOf(opt.scene) < 0) {
        std::fprintf(stderr, "rickshaw: no scene named '%s'; the scenes are %s\n", opt.scene.c_str(),
                     Joined(SceneNames()).c_str());
        return 2;
    }
    app::Autopilot* pilot = nullptr;
    if (!opt.autoplay.empty()) {
        std::string error;
        pilot = app::Autopilot::Launch(opt.autoplay, error);
        if (!pilot) {
            std::fprintf(stderr, "rickshaw: %s\n", error.c_str());
            return 2;
        }
        if (!opt.adEvents.empty() && !pilot->OpenEventLog(opt.adEvents, error)) {
            std::fprintf(stderr, "rickshaw: %s\n", error.c_str());
            return 2;
        }
    }
    if (!opt.scene.empty())
        SceneManager::LoadScene(opt.scene);
    else
        SceneManager::LoadScene(0);
    engine::Ref<app::Autopilot> pilotRef(pilot);

    FrameDriver::Limits limits;
    limits.frames = opt.frames;
    limits.seconds = opt.seconds;
    limits.finished = [&pilotRef] {
        return (pilotRef && pilotRef->finished()) || app::StopSignals::received() != 0;
    };
    if (!Application::isHeadless()) {
        // Only a window draws: the stored choice first, so that a scene started by name draws at
        // it too, and the command line's level over it.
        GameSettingS::ApplyQuality(Settings::GetInt(GameKeys::kQuality));
        QualitySettings::SetOverride(opt.quality);
        if (opt.qualityAuto) QualitySettings::SetOverrideAuto();
        render::WindowRun window;
        window.width = opt.width;
        window.height = opt.height;
        window.limits = limits;
        window.screenshot = opt.screenshot;
        window.uncapped = opt.uncapped;
        window.virtualClock = config.fast;
        window.dpi = opt.dpi.value_or(0.0f);
        int rc = window.Run();
        // The autopilot ends a window session with Application::Quit; a limit, a signal or a
        // closed window ends it before, and the autopilot's end line says which.
        int exitCode = app::EndRun(pilotRef, LimitReason(opt, opt.frames ? *opt.frames : 0), rc);
        app_services::RemoteConfig::StopTransfers();
        if (app::StopSignals::received()) return app::StopSignals::exitCode();
        return rc != 0 ? rc : exitCode;
    }

    const int64_t frames = RunHeadless(run.world(), limits);
    const int signal = app::StopSignals::received();
    int exitCode = app::EndRun(pilotRef, LimitReason(opt, frames), 0);
    if (signal) exitCode = app::StopSignals::exitCode();
    std::printf("rickshaw: ran %lld frames, %.2f s of game time%s\n", static_cast<long long>(frames),
                Time::time(),
                signal                         ? " (stopped)"
                : Application::quitRequested() ? " (quit)"
                                               : "");
    std::fflush(stdout);
    app_services::RemoteConfig::StopTransfers();  // cancels a stalled fetch instead of waiting for it
    return exitCode;  // the world goes with `run`, after the settings writer has finished
}
