#include "platform/render/GameWindow.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorkerRequests.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/render/AudioDevice.h"
#include "platform/render/AutoQuality.h"
#include "platform/render/DeviceQuality.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace render {

struct WindowRun::Session {
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<Window> window;
    std::unique_ptr<FrontEnd> front;
    std::unique_ptr<AutoQuality> governor;
    std::unique_ptr<engine::FrameDriver> driver;
    int exitCode = 0;
    Clock::time_point start, last, now, steadyStart;
};

WindowRun::WindowRun() = default;
WindowRun::~WindowRun() = default;

int WindowRun::Run() {
    if (Open())
        while (Frame()) {
        }
    return Close();
}

bool WindowRun::Open() {
    using Clock = Session::Clock;
    session_ = std::make_unique<Session>();
    Session& s = *session_;
    try {
        Window::Config config;
        config.width = width;
        config.height = height;
        config.vsync = !uncapped;
        s.window = std::make_unique<Window>(config);
        s.front = std::make_unique<FrontEnd>(*s.window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rickshaw: %s\n", e.what());
        s.front.reset();
        s.window.reset();
        s.exitCode = 1;
        return false;
    }
    Window& window = *s.window;
    engine::World& world = engine::CurrentWorld::Get();
    s.front->OverrideDpi(dpi);
    s.governor = std::make_unique<AutoQuality>(DeviceQuality::For(window.glRenderer()));
    s.front->Attach();
    AudioDevice* audio = s.front->audio();
    engine::Log::Info("Window " + std::to_string(window.drawableWidth()) + "x" +
                      std::to_string(window.drawableHeight()) + " (" + window.videoDriver() + "), " +
                      window.glRenderer() + ", audio " +
                      (audio && audio->open() ? audio->driver() : std::string("none")) + ", quality " +
                      engine::QualitySettings::NameOf(engine::QualitySettings::level()));
    s.start = s.last = s.now = s.steadyStart = Clock::now();
    s.driver = std::make_unique<engine::FrameDriver>(world, limits);
    return true;
}

bool WindowRun::Frame() {
    using Clock = Session::Clock;
    Session& s = *session_;
    if (!s.driver) return false;
    Window& window = *s.window;
    auto nextStep = [&] {
        s.now = Clock::now();
        double step = std::chrono::duration<double>(s.now - s.last).count();
        s.last = s.now;
        if (virtualClock) {
            // As the headless --fast loop: the answers of worker threads arrive before the
            // frame that would have seen them, so the frames are the same at every run.
            engine::WorkerRequests::WaitWhilePending();
            return 1.0 / 60.0;
        }
        return step;
    };
    auto afterFrame = [&](bool lastFrame) {
        // The first frame builds the scene: the rate is measured over the frames after it.
        if (s.driver->frames() == 1) s.steadyStart = Clock::now();
        if (lastFrame && !screenshot.empty()) {
            Image img = ReadFramebuffer(window.drawableWidth(), window.drawableHeight());
            std::string error;
            if (!WritePng(img, screenshot, &error)) {
                std::fprintf(stderr, "rickshaw: cannot write %s: %s\n", screenshot.c_str(), error.c_str());
                s.exitCode = 1;
            } else {
                std::printf("rickshaw: wrote %s (%dx%d)\n", screenshot.c_str(), img.width, img.height);
            }
        }
        window.Swap();
        // What the frame cost up to here, before any pacing wait (a vsync wait in the swap is
        // part of it: a frame at the display's rate then leaves no room to step up).
        const auto drawn = Clock::now();
        const Renderer::Stats& stats = s.front->renderer().stats();
        // A virtual clock's frame times say nothing of the game's speed.
        if (!virtualClock)
            s.governor->Frame(std::chrono::duration<double>(drawn - s.start).count(),
                              std::chrono::duration<double>(drawn - s.now).count(),
                              stats.instances > 0 && stats.sceneDrawCalls > 0, window.minimized());

        // Pace the loop: uncapped runs never wait; a set target frame rate, a minimised window
        // or a missing vsync wait for 1 / rate. With vsync the swap waits, but a cap a little
        // above the display's rate stops a spin where the driver claims vsync and does not wait.
        if (!uncapped && !hostPaced && !virtualClock) {
            int fps = engine::Application::targetFrameRate();
            double interval;
            if (fps > 0)
                interval = 1.0 / fps;
            else if (!window.vsyncActive() || window.minimized())
                interval = 1.0 / 60;
            else
                interval = 1.0 / (window.refreshRate() + 30);
            std::this_thread::sleep_until(
                s.now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval)));
        }
    };
    return s.driver->RunOne(
        nextStep, [&] { s.front->PumpEvents(); }, afterFrame);
}

int WindowRun::Close() {
    using Clock = Session::Clock;
    if (!session_) return 1;
    Session& s = *session_;
    if (!s.driver) return s.exitCode;
    const int64_t count = s.driver->frames();
    const auto end = Clock::now();
    double wall = std::chrono::duration<double>(end - s.start).count();
    double steady = std::chrono::duration<double>(end - s.steadyStart).count();
    if (printStats) {
        const Renderer::Stats& last = s.front->renderer().stats();
        std::printf(
            "rickshaw: %lld frames in %.2f s wall time, %.1f frames per second (%s, quality %s, 3D at "
            "%dx%d); "
            "last frame %zu meshes in %d draw calls, 2D in %d\n",
            static_cast<long long>(count), wall, count > 1 && steady > 0 ? (count - 1) / steady : 0.0,
            virtualClock              ? "virtual clock"
            : uncapped                ? "uncapped"
            : hostPaced               ? "paced by the host"
            : s.window->vsyncActive() ? "vsync"
                                      : "paced",
            engine::QualitySettings::NameOf(engine::QualitySettings::level()), last.sceneWidth,
            last.sceneHeight, last.instances, last.sceneDrawCalls, last.uiDrawCalls);
    }
    s.front->Detach();
    int exitCode = s.exitCode;
    session_.reset();
    return exitCode;
}

}  // namespace render
