#include "app/ConfigCheck.h"

#include <filesystem>

#include "platform/android/DeviceProfile.h"
#include "platform/app_services/ConfigDownload.h"
#include "platform/app_services/RemoteConfig.h"
#include "platform/engine/Log.h"
#include "platform/primary_ads/SandboxConfig.h"
#include "services/runtime/BuildSettings.h"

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

std::string FirstProblem(const engine::RunConfig& config) {
    struct Named {
        const char* flag;
        const std::string& file;
        std::string (*check)(const std::string&);
        bool isAddress;  // a URL that may name a file
    };
    const Named named[] = {
        {"--remote-config", config.remoteConfig, &app_services::RemoteConfig::CheckDocument, true},
        {"--ads-sandbox", config.adsSandbox, &SandboxProblem, false},
        {"--device-profile", config.deviceProfile, &android::DeviceProfile::CheckFile, false},
        {"--build-settings", config.buildSettings, &Tarnwick::BuildSettings::CheckFile, false},
    };
    for (const Named& n : named) {
        if (n.file.empty()) continue;
        std::string problem;
        if (!n.isAddress || !app_services::ConfigDownload::IsHttpUrl(n.file)) {
            const std::string path = n.isAddress ? app_services::ConfigDownload::LocalPath(n.file) : n.file;
            if (!path.empty()) problem = FileProblem(path);
        }
        if (problem.empty()) problem = n.check(n.file);
        // Readers that name the file themselves would name it twice.
        if (problem.rfind(n.file + ": ", 0) == 0) problem.erase(0, n.file.size() + 2);
        if (!problem.empty()) return std::string(n.flag) + " " + n.file + ": " + problem;
    }
    return {};
}

}  // namespace

std::string CheckConfigFiles(const engine::RunConfig& config) {
    // The readers' own log lines (warnings on unknown fields) come again when the game reads
    // the files; the check speaks in one line.
    const bool logOn = engine::Log::enabled();
    engine::Log::SetEnabled(false);
    std::string problem = FirstProblem(config);
    engine::Log::SetEnabled(logOn);
    return problem;
}

}  // namespace app
