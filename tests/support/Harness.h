#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

namespace engine {
class WorldScope;
}  // namespace engine

namespace engine::testing {

// A fresh world for one test: virtual clocks at 0, no scenes, a new temporary data folder,
// empty settings, captured log, seeded random, static state reset. The game's read-only data
// (config/, content/data/) comes from `gameData` while the harness lives, so a test program
// may run from anywhere; when empty, from the folder beside the executable.
class Harness {
public:
    explicit Harness(uint32_t seed = 1, const std::string& gameData = "");
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // Steps one frame. First it waits, as the --fast loop does, for the work handed to other
    // threads (downloads, hosted-service calls) within each request's own budget, so that their
    // answers arrive at the same virtual moment however busy the machine is.
    void Frame(double realSeconds = 1.0 / 30.0);
    // Off for tests of the wall-clock loop (the window's), where frames run on while a transfer
    // is pending.
    void SetWaitForWorkers(bool wait) { waitForWorkers_ = wait; }
    bool waitsForWorkers() const { return waitForWorkers_; }
    // Runs frames of `frameSeconds` real time until `seconds` have passed.
    void Advance(double seconds, double frameSeconds = 1.0 / 30.0);
    // Moves the real clock without running a frame (a stalled main loop).
    void AdvanceRealClock(double seconds);

    std::vector<LogLine> Logs() const;
    bool HasLog(std::string_view text, LogLevel level) const;  // a line containing `text`
    bool HasLog(std::string_view text) const;
    int CountLogs(std::string_view text) const;
    void ClearLogs();

    void SetBuildList(std::vector<BuildListEntry> list);
    const std::vector<BuildListEntry>& buildList() const;
    // Requests the scene and runs the frame that loads it.
    void LoadScene(const std::string& name);

    const std::string& dataDir() const { return dataDir_; }
    VirtualClock& clock();
    // Ends this world and starts a new one on the same data folder (a restart of the game).
    void Restart();

private:
    void Install();
    uint32_t seed_;
    bool waitForWorkers_ = true;
    std::string dataDir_;
    std::optional<std::string> previousGameData_;  // set when this harness chose the game data
    std::unique_ptr<WorldScope> scope_;
};

}  // namespace engine::testing
