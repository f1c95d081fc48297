#include "platform/android/DeviceProfile.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/GameData.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParseNumber.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/RunConfig.h"
#include "platform/engine/api/CurrentWorld.h"

namespace android {

namespace {

// An empty current means that nothing is loaded yet, and the next DeviceProfile::Current fills it.
// The mutex guards both other fields.
struct ProfileState {
    std::mutex mutex;
    std::string path;  // empty: the default
    std::optional<DeviceProfile> current;
};
ProfileState& Profiles() {
    static ProfileState s;
    return s;
}

// Registers the reset at start-up as a side effect of the initialiser. Both path and profile are
// cleared, so the next use goes back to the default path and reads the file again.
const bool kRegistered = engine::ResetRegistry::Add([] {
    std::lock_guard lock(Profiles().mutex);
    Profiles().path.clear();
    Profiles().current.reset();
});

using json = nlohmann::json;

[[noreturn]] void Invalid(const std::string& key, const char* expected) {
    throw std::invalid_argument("\"" + key + "\" must be " + expected);
}

// Null reads the same as an absent field, but an empty string is a value: a "locale" of "" gives
// the language "en" and does not fall back to the environment.
std::optional<std::string> OptionalText(const json& v, const std::string& key) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) Invalid(key, "text or null");
    return v.get<std::string>();
}

// 16 TiB: more memory than any device has, and far below where the byte count overflows.
constexpr double kMaxMegabytes = 1 << 24;

std::optional<double> OptionalMegabytes(const json& v, const std::string& key) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_number() || !engine::InRange(v.get<double>(), 0.0, kMaxMegabytes))
        Invalid(key, "a number of MB from 0 to 16777216, or null");
    return v.get<double>();
}

// A profile is a few lines; the cap keeps a wrong path (a huge file, a FIFO) from costing much.
constexpr size_t kMaxProfileBytes = 1u << 20;

std::string ReadFile(const std::string& path) {
    std::string error;
    std::optional<std::string> text = engine::AtomicFile::Read(path, kMaxProfileBytes, &error);
    if (!text) throw std::invalid_argument(error);
    return std::move(*text);
}

}  // namespace

// Rounds to the nearest byte: 1.5 MB is 1572864, and 0.1 MB, 104857.6 bytes, becomes 104858.
int64_t DeviceProfile::MegabytesToBytes(double mb) {
    return std::llround(mb * 1048576.0);
}

DeviceProfile DeviceProfile::Parse(std::string_view text) {
    // With exceptions turned off, the parser returns a discarded value for malformed text, which
    // becomes the std::invalid_argument promised in the header.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw std::invalid_argument("not valid JSON");
    if (!doc.is_object()) throw std::invalid_argument("not a JSON object");
    DeviceProfile p;
    // Absent fields keep the defaults of DeviceProfile. The first invalid field throws, so a
    // half-read profile never reaches the caller.
    for (auto& [key, v] : doc.items()) {
        if (key == "sdkInt") {
            // The type is checked before the value is read. 34.0 is refused, as the parser holds
            // it as a floating-point number.
            if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1000)
                Invalid(key, "an API level");
            p.sdkInt = v.get<int>();
        } else if (key == "release" || key == "manufacturer" || key == "model") {
            // Null is refused here, unlike in the optional fields: these are plain strings with no
            // unset state.
            if (!v.is_string()) Invalid(key, "text");
            (key == "release"        ? p.release
             : key == "manufacturer" ? p.manufacturer
                                     : p.model) = v.get<std::string>();
        } else if (key == "simCountryIso") {
            p.simCountryIso = OptionalText(v, key);
        } else if (key == "networkCountryIso") {
            p.networkCountryIso = OptionalText(v, key);
        } else if (key == "locale") {
            p.locale = OptionalText(v, key);
        } else if (key == "availableMemoryMB") {
            p.availableMemoryMB = OptionalMegabytes(v, key);
        } else if (key == "totalMemoryMB") {
            p.totalMemoryMB = OptionalMegabytes(v, key);
        } else if (key == "lowMemoryThresholdMB") {
            p.lowMemoryThresholdMB = OptionalMegabytes(v, key);
        } else if (key == "heapMaxMB") {
            p.heapMaxMB = OptionalMegabytes(v, key);
        } else if (key == "heapTotalMB") {
            p.heapTotalMB = OptionalMegabytes(v, key);
        } else if (key == "heapFreeMB") {
            p.heapFreeMB = OptionalMegabytes(v, key);
        } else if (key == "connected") {
            if (!v.is_null() && !v.is_boolean()) Invalid(key, "true, false or null");
            if (v.is_boolean()) p.connected = v.get<bool>();
        } else if (key.rfind("_", 0) != 0) {  // "_comment" and the like are allowed
            engine::Log::Warning("Device profile: unknown field \"" + key + "\" ignored");
        }
    }
    return p;
}

std::string DeviceProfile::DefaultPath() {
    if (const engine::RunConfig* run = engine::CurrentWorld::Config(); run && !run->deviceProfile.empty())
        return run->deviceProfile;
    return engine::GameData::ConfigFile("device-profile.json");
}

std::string DeviceProfile::CheckFile(const std::string& path) {
    try {
        Parse(ReadFile(path));
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// DefaultPath runs while the lock is held, so it must not call anything that locks the profile
// again: std::mutex is not recursive.
std::string DeviceProfile::Path() {
    std::lock_guard lock(Profiles().mutex);
    return Profiles().path.empty() ? DefaultPath() : Profiles().path;
}

void DeviceProfile::SetPath(std::string path) {
    std::lock_guard lock(Profiles().mutex);
    Profiles().path = std::move(path);
    Profiles().current.reset();
}

bool DeviceProfile::Load(const std::string& path) {
    try {
        DeviceProfile p = Parse(ReadFile(path));
        std::lock_guard lock(Profiles().mutex);
        Profiles().current = std::move(p);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("Device profile " + path + " not used: " + e.what());
        return false;
    }
}

void DeviceProfile::Set(DeviceProfile profile) {
    std::lock_guard lock(Profiles().mutex);
    Profiles().current = std::move(profile);
}

// The lock is released between the steps because Path and Load take it themselves.
DeviceProfile DeviceProfile::Current() {
    {
        std::lock_guard lock(Profiles().mutex);
        if (Profiles().current) return *Profiles().current;
    }
    std::string path = Path();
    if (!Load(path)) {
        std::lock_guard lock(Profiles().mutex);
        // Storing the defaults stops later calls from reading the bad file and logging the error
        // again. The check keeps a profile that another thread has set in the meantime.
        if (!Profiles().current) Profiles().current = DeviceProfile{};
    }
    std::lock_guard lock(Profiles().mutex);
    return *Profiles().current;
}

}  // namespace android
