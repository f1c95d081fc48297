#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

// The running application: frame-rate and sleep settings, identity, data folder, links,
// quitting and pause/resume.
class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int sleepTimeout();  // -1: never sleep
    static void SetSleepTimeout(int value);
    static std::string identifier();
    static std::string version();

    // Created on first use: --data-dir, else $RICKSHAW_DATA_DIR, else
    // $XDG_DATA_HOME/tarnwick/rickshaw (~/.local/share/tarnwick/rickshaw).
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static std::string DefaultDataPath();

    static bool isHeadless();
    static void SetHeadless(bool headless);

    static NetworkReachability internetReachability();
    static void SetReachabilityOverride(int value);  // -1 clears

    // Opens http, https and market links with the desktop's opener (never through a shell);
    // headless runs only log them. Returns false when refused. `onFailure` runs on the main
    // thread when the link is refused, the opener cannot start, or it ends with a failure
    // status (no browser started): the caller can tell the player.
    static bool OpenURL(const std::string& url, std::function<void()> onFailure = {});
    static bool IsOpenableUrl(const std::string& url);
    static void SetUrlOpener(std::string program);  // default "xdg-open"
    static const std::vector<std::string>& openedUrls();

    static void Quit();
    static bool quitRequested();

    // Why the application is paused; the causes add up and the application resumes when the
    // last one ends, as a phone's activity does when it is both covered and in the background.
    enum class PauseCause : unsigned {
        Background = 1,  // the window lost focus or was minimised, the device left the app
        FullScreen = 2,  // a full-screen ad or consent form covers the game
    };
    // Pause/resume: saves settings on pause, holds the game clock until the resume and calls
    // OnApplicationPause on every behaviour that has it, once per change of the combined state.
    static void SetPaused(bool paused) { SetPaused(PauseCause::Background, paused); }
    static void SetPaused(PauseCause cause, bool paused);
    static bool isPaused();  // for any cause
    static bool isPaused(PauseCause cause);
};

}  // namespace engine
