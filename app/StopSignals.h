#pragma once

namespace app {

// SIGINT and SIGTERM, headless or in the window: installed first thing in main, the handler
// only records the signal; the main loop sees it at the next frame (a start-up still under
// way finishes first) and ends the run as usual (settings saved, the autopilot's end line),
// then exits with 128 + the signal's number. A second signal ends the process at once. SDL
// leaves handlers that are already installed alone. Install also unblocks the two signals,
// so that one a launcher blocked (and sent already) is taken.
class StopSignals {
public:
    static void Install();
    static int received();  // the signal's number, 0 while none came
    static int exitCode() { return 128 + received(); }
};

}  // namespace app
