/*
 * Answers for the running application out of an ApplicationState fetched from the current world on
 * each call. Many calls just read or write one of its fields. The ones with logic choose and
 * create the data folder, vet links before the host's opener gets them, and merge several pause
 * causes into one paused state that drives the clock, the saving of settings and the behaviours.
 */
#include "platform/engine/Application.h"

#include <cstdlib>
#include <filesystem>

#include "platform/engine/ApplicationHost.h"
#include "platform/engine/ApplicationState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TimeState.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {
ApplicationState& AppState() {
    return CurrentWorld::System<ApplicationState>();
}
}  // namespace

int Application::targetFrameRate() {
    return AppState().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    AppState().targetFrameRate = fps;
}
int Application::sleepTimeout() {
    return AppState().sleepTimeout;
}
void Application::SetSleepTimeout(int v) {
    AppState().sleepTimeout = v;
}
std::string Application::identifier() {
    return AppState().identifier;
}
std::string Application::version() {
    return "1.0.0";
}

std::string Application::DefaultDataPath() {
    // A variable that is set but empty counts as unset, here and below; with none usable the path
    // falls back to a folder under /tmp.
    if (const char* d = std::getenv("RICKSHAW_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tarnwick/rickshaw";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/tarnwick/rickshaw";
}

std::string Application::persistentDataPath() {
    ApplicationState& a = AppState();
    if (a.dataPath.empty()) a.dataPath = DefaultDataPath();
    if (!a.dataPathCreated) {
        std::error_code ec;
        std::filesystem::create_directories(a.dataPath, ec);
        if (ec) Log::Error("Cannot create the data folder " + a.dataPath + ": " + ec.message());
        // Set even after a failure, so the error is logged once per path and the path is still
        // returned.
        a.dataPathCreated = true;
    }
    return a.dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    AppState().dataPath = std::move(path);
    // Makes the next persistentDataPath call create the new folder; an empty path brings back the
    // default.
    AppState().dataPathCreated = false;
}

bool Application::isHeadless() {
    return AppState().headless;
}
void Application::SetHeadless(bool h) {
    AppState().headless = h;
}

NetworkReachability Application::internetReachability() {
    int o = AppState().reachabilityOverride;
    // Zero is a real override, NotReachable; only a negative value lets the host answer.
    if (o >= 0) return static_cast<NetworkReachability>(o);
    return ApplicationHost::Reachability();
}

void Application::SetReachabilityOverride(int value) {
    AppState().reachabilityOverride = value;
}

bool Application::IsOpenableUrl(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!(starts("http://") || starts("https://") || starts("market://"))) return false;
    // Unsigned matters: as signed chars, bytes from 0x80 up would be negative and fail the <= 0x20
    // test, refusing raw UTF-8 links.
    for (unsigned char c : url) {
        // Characters that are never valid unencoded in a URL.
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '`' || c == '\\' || c == '{' ||
            c == '}' || c == '|' || c == '^')
            return false;
    }
    return true;
}

void Application::SetUrlOpener(std::string program) {
    AppState().urlOpener = std::move(program);
}
const std::vector<std::string>& Application::openedUrls() {
    return AppState().openedUrls;
}

bool Application::OpenURL(const std::string& url, std::function<void()> onFailure) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenURL refused: '" + url + "' is not an http, https or market link");
        if (onFailure) onFailure();
        return false;
    }
    ApplicationState& a = AppState();
    // Recorded before the headless check, so headless runs list their links too; refused links
    // never get here.
    a.openedUrls.push_back(url);
    if (a.headless) {
        Log::Info("OpenURL: " + url);
        return true;
    }
    return ApplicationHost::Open(a.urlOpener, url, a.reapers, std::move(onFailure));
}

void Application::Quit() {
    AppState().quit = true;
}
bool Application::quitRequested() {
    return AppState().quit;
}

void Application::SetPaused(PauseCause cause, bool paused) {
    ApplicationState& a = AppState();
    const bool was = a.pauseCauses != 0;
    const unsigned bit = static_cast<unsigned>(cause);
    a.pauseCauses = paused ? a.pauseCauses | bit : a.pauseCauses & ~bit;
    // Only a change of the combined state goes on. Background on (0 to 1) pauses; FullScreen on (1
    // to 3) and Background off (3 to 2) stop here; FullScreen off (2 to 0) resumes.
    if ((a.pauseCauses != 0) == was) return;
    // Past the check above, `paused` equals the combined state: setting a bit can only leave zero,
    // clearing one can only reach it. The clock is switched before the behaviours are told.
    CurrentWorld::Clocks().held = paused;
    if (paused) Settings::Save();
    CurrentWorld::DispatchApplicationPause(paused);
}
bool Application::isPaused() {
    return AppState().pauseCauses != 0;
}
bool Application::isPaused(PauseCause cause) {
    return (AppState().pauseCauses & static_cast<unsigned>(cause)) != 0;
}

}  // namespace engine
