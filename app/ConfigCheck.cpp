#include "app/ConfigCheck.h"

#include <cstdlib>
#include <filesystem>

#include "platform/android/DeviceProfile.h"
#include "platform/app_services/ConfigDownload.h"
#include "platform/app_services/RemoteConfig.h"
#include "platform/engine/GameData.h"
#include "platform/engine/Log.h"
#include "platform/primary_ads/SandboxConfig.h"
#include "services/core/BuildSettings.h"

namespace app {

namespace {

// The same words for a path that leads nowhere, whichever file it is.
std::string FileProblem(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return "no such file";
    if (!std::filesystem::is_regular_file(path, ec)) return "not a regular file";
    return {};
}

std::string SandboxProblem(const std::string& path) {
    try {
        primary_ads::SandboxConfig::Load(path);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

struct Named {
    const char* flag;
    const char* fileName;  // in the configuration folder
    std::string engine::RunConfig::*file;
    std::string (*check)(const std::string&);
    bool isAddress;  // a URL that may name a file
};
const Named kNamed[] = {
    {"--remote-config", "remote-config.json", &engine::RunConfig::remoteConfig,
     &app_services::RemoteConfig::CheckDocument, true},
    {"--ads-sandbox", "ads-sandbox.json", &engine::RunConfig::adsSandbox, &SandboxProblem, false},
    {"--device-profile", "device-profile.json", &engine::RunConfig::deviceProfile,
     &android::DeviceProfile::CheckFile, false},
    {"--build-settings", "build-settings.json", &engine::RunConfig::buildSettings,
     &Tarnwick::BuildSettings::CheckFile, false},
};

std::string ProblemOf(const Named& n, const std::string& file) {
    std::string problem;
    if (!n.isAddress || !app_services::ConfigDownload::IsHttpUrl(file)) {
        const std::string path = n.isAddress ? app_services::ConfigDownload::LocalPath(file) : file;
        if (!path.empty()) problem = FileProblem(path);
    }
    if (problem.empty()) problem = n.check(file);
    // Readers that name the file themselves would name it twice.
    if (problem.rfind(file + ": ", 0) == 0) problem.erase(0, file.size() + 2);
    return problem;
}

// The readers' own log lines (warnings on unknown fields) come again when the game reads the
// files; the checks speak in one line each.
template <class F>
auto Quietly(F&& f) {
    const bool logOn = engine::Log::enabled();
    engine::Log::SetEnabled(false);
    auto result = f();
    engine::Log::SetEnabled(logOn);
    return result;
}

}  // namespace

std::string CheckConfigFiles(const engine::RunConfig& config) {
    return Quietly([&] {
        for (const Named& n : kNamed) {
            const std::string& file = config.*n.file;
            if (file.empty()) continue;
            if (std::string problem = ProblemOf(n, file); !problem.empty())
                return std::string(n.flag) + " " + file + ": " + problem;
        }
        return std::string();
    });
}

std::vector<std::string> CheckConfigFolder(const engine::RunConfig& config) {
    const char* dir = std::getenv("RICKSHAW_CONFIG_DIR");
    if (!dir || !*dir) return {};
    return Quietly([&] {
        std::vector<std::string> lines;
        for (const Named& n : kNamed) {
            if (!(config.*n.file).empty()) continue;  // the flag's file is read instead
            const std::string path = engine::GameData::ConfigFile(n.fileName);
            std::error_code ec;
            if (!std::filesystem::exists(path, ec)) continue;  // the folder need not hold every file
            if (std::string problem = ProblemOf(n, path); !problem.empty())
                lines.push_back(path + " (from $RICKSHAW_CONFIG_DIR): " + problem + "; " + n.fileName +
                                " falls back to its defaults");
        }
        return lines;
    });
}

}  // namespace app
