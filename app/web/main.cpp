// The browser build's entry point. The page turns its query into the desktop's command line
// and calls main once the packed data and the saved profile are in place. The session is
// the desktop's window session, stepped once per animation frame by the browser instead of
// by a loop: main sets it up and returns, and the last frame tears it down.
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "app/ConfigCheck.h"
#include "app/Options.h"
#include "app/RenderBenchScene.h"
#include "app/RunEnd.h"
#include "app/autopilot/Autopilot.h"
#include "app/web/PageProbe.h"
#include "content/BuildList.h"
#include "content/ContentSystems.h"
#include "game/shell/GameKeys.h"
#include "game/shell/GameSettingS.h"
#include "platform/app_services.h"
#include "platform/engine.h"
#include "platform/engine/WorldScope.h"
#include "platform/render/GameWindow.h"

// The page's side (web/library/page-bridge.js).
extern "C" void rickshaw_page_first_frame();
extern "C" void rickshaw_page_game_end(int code);

namespace {

struct WebSession {
    app::Options options;
    std::unique_ptr<engine::WorldScope> run;
    engine::Ref<app::Autopilot> pilot;
    render::WindowRun window;
};

WebSession* gSession = nullptr;

std::string LimitReason(const app::Options& opt) {
    if (engine::Application::quitRequested()) return "the game was quit";
    if (opt.frames) return "stopped after --frames " + std::to_string(*opt.frames);
    if (opt.seconds) {
        char text[64];
        std::snprintf(text, sizeof text, "stopped after --seconds %g of game time", *opt.seconds);
        return text;
    }
    return "the run ended";
}

// The session ends: the autopilot's end line, the settings saved, the world torn down in
// order; the page hears the exit code.
void End() {
    WebSession* s = gSession;
    gSession = nullptr;
    emscripten_cancel_main_loop();
    int rc = s->window.Close();
    int exitCode = app::EndRun(s->pilot, LimitReason(s->options), rc);
    app_services::RemoteConfig::StopTransfers();
    s->pilot = {};
    delete s;
    std::fflush(stdout);
    rickshaw_page_game_end(rc != 0 ? rc : exitCode);
}

void Frame() {
    static bool first = true;
    if (!gSession->window.Frame()) {
        End();
        return;
    }
    if (first) {
        first = false;
        rickshaw_page_first_frame();
    }
}

int Fail(const std::string& text, int code) {
    std::fprintf(stderr, "rickshaw: %s\n", text.c_str());
    rickshaw_page_game_end(code);
    return code;
}

}  // namespace

// A hidden tab, a phone switched to another app: the page tells the game at once (the browser
// runs no animation frames while hidden), and it pauses as for a lost window focus on the
// desktop, with the same rules on the way back.
extern "C" EMSCRIPTEN_KEEPALIVE void rickshaw_web_page_hidden(int hidden) {
    if (gSession) engine::Application::SetPaused(hidden != 0);
}

// The game clock, for the page's tests; negative without a session.
extern "C" EMSCRIPTEN_KEEPALIVE double rickshaw_web_game_time() {
    return gSession ? engine::Time::timeAsDouble() : -1;
}

// What the page's tests read of the game (app::PageProbe), as JSON; "null" without a session.
extern "C" EMSCRIPTEN_KEEPALIVE const char* rickshaw_web_probe() {
    static std::string json;
    json = gSession ? app::PageProbe::Json() : "null";
    return json.c_str();
}

int main(int argc, char** argv) {
    using namespace engine;
    auto s = std::make_unique<WebSession>();
    s->options = app::Options::Parse(std::vector<std::string>(argv + 1, argv + argc));
    const app::Options& opt = s->options;
    if (!opt.error.empty()) return Fail(opt.error, 2);
    if (opt.headless || opt.help || opt.version) return Fail("a page runs in its window only", 2);
    RunConfig config = opt.ToRunConfig();
    if (std::string problem = app::CheckConfigFiles(config); !problem.empty()) return Fail(problem, 2);
    for (const std::string& line : app::CheckConfigFolder(config))
        std::fprintf(stderr, "rickshaw: %s\n", line.c_str());

    s->run = std::make_unique<WorldScope>(std::make_unique<SteadyClock>(), config, &content::InstallSystems);
    Log::SetForceEnabled(opt.verbose);
    Random::InitState(config.seed ? *config.seed : Random::EntropySeed());
    Log::Info("random seed: " + std::to_string(Random::seed()));
    content::InstallBuildList();
    app::AddRenderBenchScene();
    if (!opt.scene.empty() && SceneManager::BuildIndexOf(opt.scene) < 0)
        return Fail("no scene named '" + opt.scene + "'", 2);
    if (!opt.autoplay.empty()) {
        std::string error;
        app::Autopilot* pilot = app::Autopilot::Launch(opt.autoplay, error);
        if (!pilot) return Fail(error, 2);
        s->pilot = engine::Ref<app::Autopilot>(pilot);
    }
    if (!opt.scene.empty())
        SceneManager::LoadScene(opt.scene);
    else
        SceneManager::LoadScene(0);

    GameSettingS::ApplyQuality(Settings::GetInt(GameKeys::kQuality));
    QualitySettings::SetOverride(opt.quality);
    s->window.width = opt.width;
    s->window.height = opt.height;
    s->window.limits.frames = opt.frames;
    s->window.limits.seconds = opt.seconds;
    s->window.limits.finished = [session = s.get()] { return session->pilot && session->pilot->finished(); };
    s->window.screenshot = opt.screenshot;
    s->window.hostPaced = true;
    s->window.uncapped = opt.uncapped;
    if (!s->window.Open()) return Fail("the page has no window", s->window.Close());
    gSession = s.release();
    // 0 frames per second: each of the browser's animation frames; main returns at once.
    emscripten_set_main_loop(Frame, 0, 0);
    // Uncapped, the next frame is queued as soon as this one returns, so that the rate is what
    // the page's renderer holds rather than the display's (the browser still composites at its
    // own rate).
    if (opt.uncapped) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
