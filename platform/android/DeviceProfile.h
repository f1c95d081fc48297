#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace android {

// The phone this run pretends to be, from config/device-profile.json (--device-profile).
// Fields left null (or absent) are answered from the host machine. Memory figures are in MB
// (1 MB = 1048576 bytes). The profile can be replaced while running.
struct DeviceProfile {
    int sdkInt = 34;             // Build.VERSION.SDK_INT
    std::string release = "14";  // Build.VERSION.RELEASE
    std::string manufacturer = "Tarnwick";
    std::string model = "Rickshaw Desktop";
    // As the device reports them (case preserved); null: the device does not know.
    std::optional<std::string> simCountryIso;
    std::optional<std::string> networkCountryIso;
    // "en_US", "de-DE", "hi_IN.UTF-8"; null: $LC_ALL, else $LANG.
    std::optional<std::string> locale;
    std::optional<double> availableMemoryMB;     // else /proc/meminfo MemAvailable
    std::optional<double> totalMemoryMB;         // else /proc/meminfo MemTotal
    std::optional<double> lowMemoryThresholdMB;  // else 1/16 of the total memory
    std::optional<double> heapMaxMB;             // else the process's data limit, else 512 MB
    std::optional<double> heapTotalMB;           // else what the allocator holds
    std::optional<double> heapFreeMB;            // else what the allocator holds unused
    std::optional<bool> connected;               // else the engine's internet reachability

    // The profile in use; the configured file is read on first use (defaults when it cannot
    // be read, with an error logged).
    static DeviceProfile Current();
    // Replaces the profile in use with the file's; false (logged) keeps the current one.
    static bool Load(const std::string& path);
    static void Set(DeviceProfile profile);
    // The file read on first use, over the run's deviceProfile; forgets the profile in use.
    static void SetPath(std::string path);
    static std::string Path();
    // The run's deviceProfile, else device-profile.json of the shipped configuration.
    static std::string DefaultPath();
    // Why the file at `path` is not a usable profile, or "" when it is one.
    static std::string CheckFile(const std::string& path);
    // Throws std::invalid_argument for text that is not a valid profile.
    static DeviceProfile Parse(std::string_view json);

    static int64_t MegabytesToBytes(double mb);
};

}  // namespace android
