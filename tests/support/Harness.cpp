/*
 * Gives each test a world of its own and steps it by hand. The constructor settles the game data
 * and the data folder, then Install builds the world; Restart calls Install again with the same
 * folder and seed. Advance and LoadScene both go through Frame, so the waiting for workers applies
 * to them as well.
 */
#include "tests/support/Harness.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "content/ContentSystems.h"
#include "platform/engine/Application.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/GameData.h"
#include "platform/engine/Random.h"
#include "platform/engine/WorkerRequests.h"
#include "platform/engine/World.h"
#include "platform/engine/WorldScope.h"

namespace engine::testing {

Harness::Harness(uint32_t seed, const std::string& gameData) : seed_(seed) {
    if (!gameData.empty()) {
        // Checked before GameData::Use, so a bad folder throws while the earlier choice is still
        // in place.
        if (!std::filesystem::is_directory(std::filesystem::path(gameData) / "config"))
            throw std::invalid_argument("Harness: the game data folder " + gameData + " has no config/");
        previousGameData_ = GameData::Use(gameData);
    }
    char tmpl[] = "/tmp/rickshaw-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    dataDir_ = dir ? dir : "/tmp";
    Install();
}

Harness::~Harness() {
    // The world ends first, while its data folder and game data still exist.
    scope_.reset();
    Log::StopCapture();
    Log::SetEnabled(true);
    Log::SetForceEnabled(false);
    Log::SetEcho(true);
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    if (previousGameData_) GameData::Use(*previousGameData_);
}

void Harness::Install() {
    // The old world must be gone before the new one is built; the assignment below alone would
    // construct the new one first.
    scope_.reset();
    Log::SetEnabled(true);
    Log::SetForceEnabled(false);
    const char* show = std::getenv("RICKSHAW_TEST_LOG");
    Log::SetEcho(show && *show == '1');
    Log::StartCapture();
    // The world knows its data folder before the layers' systems are installed.
    RunConfig config;
    config.dataDir = dataDir_;
    config.headless = true;
    scope_ = std::make_unique<WorldScope>(std::make_unique<VirtualClock>(), config, &content::InstallSystems);
    Application::SetPersistentDataPath(dataDir_);
    Application::SetHeadless(true);
    // Seeding again here makes a restarted world repeat the same random sequence.
    Random::InitState(seed_);
}

void Harness::Restart() {
    Install();
}

// Steps whichever world is installed: a test may start a second harness inside a first.
void Harness::Frame(double realSeconds) {
    if (waitForWorkers_) WorkerRequests::WaitWhilePending();
    FrameDriver(World::Get()).Step(realSeconds);
}

// The last frame is shortened to fit: 0.05 s in frames of 0.02 runs 0.02, 0.02 and 0.01. The small
// tolerance keeps rounding from adding one more, almost empty frame.
void Harness::Advance(double seconds, double frameSeconds) {
    double done = 0;
    while (done + 1e-9 < seconds) {
        double step = std::min(frameSeconds, seconds - done);
        Frame(step);
        done += step;
    }
}

void Harness::AdvanceRealClock(double seconds) {
    clock().Advance(seconds);
}

VirtualClock& Harness::clock() {
    return *World::Get().virtualClock();
}

std::vector<LogLine> Harness::Logs() const {
    return Log::Captured();
}

// The level has to be equal; a more severe line does not match.
bool Harness::HasLog(std::string_view text, LogLevel level) const {
    for (auto& l : Log::Captured())
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

bool Harness::HasLog(std::string_view text) const {
    return CountLogs(text) > 0;
}

// Counts lines, so a text that occurs twice in one line adds one.
int Harness::CountLogs(std::string_view text) const {
    int n = 0;
    for (auto& l : Log::Captured())
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

void Harness::ClearLogs() {
    Log::ClearCaptured();
}

void Harness::SetBuildList(std::vector<BuildListEntry> list) {
    SceneManager::SetBuildList(std::move(list));
}
const std::vector<BuildListEntry>& Harness::buildList() const {
    return SceneManager::buildList();
}

void Harness::LoadScene(const std::string& name) {
    SceneManager::LoadScene(name);
    Frame();
}

}  // namespace engine::testing
