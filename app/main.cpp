#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Options.h"
#include "app/RenderBenchScene.h"
#include "app/autopilot/Autopilot.h"
#include "app/pacing/PacingLab.h"
#include "content/BuildList.h"
#include "platform/engine.h"
#include "platform/engine/WorkerRequests.h"
#include "platform/android.h"
#include "platform/app_services.h"
#include "platform/primary_ads.h"
#include "platform/render/GameWindow.h"
#include "services/runtime/BuildSettings.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "pacing")
        return app::pacing::PacingLab::Main(std::vector<std::string>(argv + 2, argv + argc));
    app::Options opt = app::Options::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (opt.help) {
        std::fputs(app::Options::Usage().c_str(), stdout);
        return 0;
    }
    if (!opt.error.empty()) {
        std::fprintf(stderr, "rickshaw: %s\n", opt.error.c_str());
        return 2;
    }
    using namespace engine;
    std::unique_ptr<RealClock> clock;
    if (opt.fast)
        clock = std::make_unique<VirtualClock>();
    else
        clock = std::make_unique<SteadyClock>();
    // Every return below tears the world down in order, before process-wide objects go.
    WorldScope run(std::move(clock));
    Log::SetForceEnabled(opt.verbose);
    Application::SetHeadless(opt.headless || opt.fast);
    if (!opt.dataDir.empty()) Application::SetPersistentDataPath(opt.dataDir);
    // Chance differs from launch to launch unless a seed is asked for (reproducible runs).
    Random::InitState(opt.seed ? *opt.seed : Random::EntropySeed());
    Log::Info("random seed: " + std::to_string(Random::seed()));
    if (!opt.buildSettings.empty()) Tarnwick::BuildSettings::SetPath(opt.buildSettings);

    if (!opt.adsSandbox.empty()) {
        try {
            primary_ads::Sandbox::SetConfigPath(opt.adsSandbox);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "rickshaw: %s\n", e.what());
            return 2;
        }
    }

    if (!opt.remoteConfig.empty()) app_services::RemoteConfig::SetConfigUrl(opt.remoteConfig);
    if (!opt.deviceProfile.empty()) {
        try {
            android::DeviceProfile::SetPath(opt.deviceProfile);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "rickshaw: %s\n", e.what());
            return 2;
        }
    }

    content::InstallBuildList();
    app::AddRenderBenchScene();
    if (!opt.scene.empty()) {
        if (SceneManager::BuildIndexOf(opt.scene) < 0) {
            std::fprintf(stderr, "rickshaw: no scene named '%s'\n", opt.scene.c_str());
            return 2;
        }
        SceneManager::LoadScene(opt.scene);
    } else {
        SceneManager::LoadScene(0);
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
    engine::Ref<app::Autopilot> pilotRef(pilot);
    int exitCode = 0;

    FrameDriver::Limits limits;
    limits.frames = opt.frames;
    limits.seconds = opt.seconds;
    if (!Application::isHeadless()) {
        render::WindowRun window;
        window.limits = limits;
        window.screenshot = opt.screenshot;
        window.uncapped = opt.uncapped;
        int rc = window.Run();
        // A window session of the autopilot ends the window (Application::Quit) when it is done.
        if (pilot) rc = pilotRef && pilotRef->finished() ? pilotRef->exitCode() : 1;
        Settings::Save();
        return rc;
    }

    limits.finished = [&pilotRef] { return pilotRef && pilotRef->finished(); };
    FrameDriver driver(run.world(), limits);
    const double fastStep = 1.0 / 60.0;
    auto last = std::chrono::steady_clock::now();
    driver.Run([&] {
        if (opt.fast) {
            // Worker threads (downloads, hosted services) live on the wall clock. The virtual clock
            // stands still until their answers are posted, so that a session replays the same for
            // the same seed; with nothing pending, frames run back to back. The bound only keeps a
            // stalled transfer from freezing the session.
            WorkerRequests::WaitWhilePending(std::chrono::seconds(2));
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
    if (pilot) exitCode = pilotRef && pilotRef->finished() ? pilotRef->exitCode() : 1;
    Settings::Save();
    std::printf("rickshaw: ran %lld frames, %.2f s of game time%s\n", static_cast<long long>(driver.frames()),
                Time::time(), Application::quitRequested() ? " (quit)" : "");
    return exitCode;
}
