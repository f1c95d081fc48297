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
#include "platform/engine/World.h"
#include "platform/render/AudioDevice.h"
#include "platform/render/AutoQuality.h"
#include "platform/render/DeviceQuality.h"
#include "platform/render/FrontEnd.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace render {

int WindowRun::Run() {
    using Clock = std::chrono::steady_clock;
    std::unique_ptr<Window> window;
    std::unique_ptr<FrontEnd> front;
    try {
        Window::Config config;
        config.width = width;
        config.height = height;
        config.vsync = !uncapped;
        window = std::make_unique<Window>(config);
        front = std::make_unique<FrontEnd>(*window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rickshaw: %s\n", e.what());
        return 1;
    }
    engine::World& world = engine::World::Get();
    AutoQuality governor(DeviceQuality::For(window->glRenderer()));
    front->Attach();
    AudioDevice* audio = front->audio();
    engine::Log::Info("Window " + std::to_string(window->drawableWidth()) + "x" +
                      std::to_string(window->drawableHeight()) + " (" + window->videoDriver() + "), " +
                      window->glRenderer() + ", audio " +
                      (audio && audio->open() ? audio->driver() : std::string("none")) + ", quality " +
                      engine::QualitySettings::NameOf(engine::QualitySettings::level()));

    int exitCode = 0;
    const auto start = Clock::now();
    auto last = start;
    auto now = start, steadyStart = start;
    engine::FrameDriver driver(world, limits);
    auto nextStep = [&] {
        now = Clock::now();
        double step = std::chrono::duration<double>(now - last).count();
        last = now;
        return step;
    };
    auto afterFrame = [&](bool lastFrame) {
        // The first frame builds the scene: the rate is measured over the frames after it.
        if (driver.frames() == 1) steadyStart = Clock::now();
        if (lastFrame && !screenshot.empty()) {
            Image img = ReadFramebuffer(window->drawableWidth(), window->drawableHeight());
            std::string error;
            if (!WritePng(img, screenshot, &error)) {
                std::fprintf(stderr, "rickshaw: cannot write %s: %s\n", screenshot.c_str(), error.c_str());
                exitCode = 1;
            } else {
                std::printf("rickshaw: wrote %s (%dx%d)\n", screenshot.c_str(), img.width, img.height);
            }
        }
        window->Swap();
        // What the frame cost up to here, before any pacing wait (a vsync wait in the swap is
        // part of it: a frame at the display's rate then leaves no room to step up).
        const auto drawn = Clock::now();
        const Renderer::Stats& stats = front->renderer().stats();
        governor.Frame(std::chrono::duration<double>(drawn - start).count(),
                       std::chrono::duration<double>(drawn - now).count(),
                       stats.instances > 0 && stats.sceneDrawCalls > 0, window->minimized());

        // Pace the loop: uncapped runs never wait; a set target frame rate, a minimised window
        // or a missing vsync wait for 1 / rate. With vsync the swap waits, but a cap a little
        // above the display's rate stops a spin where the driver claims vsync and does not wait.
        if (!uncapped) {
            int fps = engine::Application::targetFrameRate();
            double interval;
            if (fps > 0)
                interval = 1.0 / fps;
            else if (!window->vsyncActive() || window->minimized())
                interval = 1.0 / 60;
            else
                interval = 1.0 / (window->refreshRate() + 30);
            std::this_thread::sleep_until(
                now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval)));
        }
    };
    driver.Run(
        nextStep, [&] { front->PumpEvents(); }, afterFrame);
    const int64_t count = driver.frames();
    const auto end = Clock::now();
    double wall = std::chrono::duration<double>(end - start).count();
    double steady = std::chrono::duration<double>(end - steadyStart).count();
    if (printStats) {
        const Renderer::Stats& last = front->renderer().stats();
        std::printf(
            "rickshaw: %lld frames in %.2f s wall time, %.1f frames per second (%s, quality %s, 3D at "
            "%dx%d); "
            "last frame %zu meshes in %d draw calls, 2D in %d\n",
            static_cast<long long>(count), wall, count > 1 && steady > 0 ? (count - 1) / steady : 0.0,
            uncapped                ? "uncapped"
            : window->vsyncActive() ? "vsync"
                                    : "paced",
            engine::QualitySettings::NameOf(engine::QualitySettings::level()), last.sceneWidth,
            last.sceneHeight, last.instances, last.sceneDrawCalls, last.uiDrawCalls);
    }
    front->Detach();
    return exitCode;
}

}  // namespace render
