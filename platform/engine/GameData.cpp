/*
 * Locates the data folder from the executable's place and builds paths under it. The folder is
 * looked up once and kept, whereas the environment override is read on each ConfigFolder() call.
 */
#include "platform/engine/GameData.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
namespace fs = std::filesystem;

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty result makes FindFolder report no folder.
    return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

std::string GameData::FindFolder(const std::string& exeDir) {
    if (exeDir.empty()) return {};
    const fs::path base(exeDir);
    // For /opt/game/bin this tries /opt/game/bin/share/rickshaw, then /opt/game/share/rickshaw;
    // the first with a config directory wins.
    for (const fs::path& candidate :
         {base / "share" / "rickshaw", base.parent_path() / "share" / "rickshaw"}) {
        std::error_code ec;
        // The error_code overload gives false for an unreadable path instead of throwing.
        if (fs::is_directory(candidate / "config", ec)) return fs::weakly_canonical(candidate, ec).string();
    }
    return {};
}

const std::string& GameData::Folder() {
    // A property of the installed executable: found once per process.
    static const std::string folder = FindFolder(ExecutableFolder());
    return folder;
}

std::string GameData::File(const std::string& relative) {
    return (fs::path(Folder()) / relative).string();
}

std::string GameData::ConfigFolder() {
    // A variable set to an empty string counts as unset.
    if (const char* dir = std::getenv("RICKSHAW_CONFIG_DIR"); dir && *dir) return dir;
    return File("config");
}

std::string GameData::ConfigFile(const std::string& name) {
    return (fs::path(ConfigFolder()) / name).string();
}

}  // namespace engine
