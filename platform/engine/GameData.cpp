/*
 * Locates the game data folder and builds paths inside it. A folder set through Use wins over the
 * one found beside the executable, and an environment variable can redirect configuration alone.
 * Paths are built on every call, so a later Use affects them.
 */
#include "platform/engine/GameData.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine {

namespace {
namespace fs = std::filesystem;

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Workers read configuration files too, so the chosen folder is read under a lock.
std::mutex chosenLock;
std::string chosen;
}  // namespace

std::string GameData::FindFolder(const std::string& exeDir) {
    if (exeDir.empty()) return {};
    const fs::path base(exeDir);
    // For /opt/game/bin this tries /opt/game/bin/share/rickshaw, then /opt/game/share/rickshaw,
    // and accepts only a folder that holds config.
    for (const fs::path& candidate :
         {base / "share" / "rickshaw", base.parent_path() / "share" / "rickshaw"}) {
        std::error_code ec;
        if (fs::is_directory(candidate / "config", ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return {};
}

std::string GameData::Folder() {
    {
        std::lock_guard lock(chosenLock);
        if (!chosen.empty()) return chosen;
    }
    // A property of the installed executable: found once per process.
    static const std::string beside = FindFolder(ExecutableFolder());
    return beside;
}

std::string GameData::Use(const std::string& folder) {
    std::lock_guard lock(chosenLock);
    return std::exchange(chosen, folder);
}

std::string GameData::File(const std::string& relative) {
    // Path joining lets an absolute `relative` replace the folder; with no folder found, the
    // result is relative to the working directory.
    return (fs::path(Folder()) / relative).string();
}

std::string GameData::ConfigFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("RICKSHAW_CONFIG_DIR"); dir && *dir) return dir;
    return File("config");
}

std::string GameData::ConfigFile(const std::string& name) {
    return (fs::path(ConfigFolder()) / name).string();
}

}  // namespace engine
