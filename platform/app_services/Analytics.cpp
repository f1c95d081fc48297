/*
 * Turns each logged event into one line of JSON and appends it to a file. The LogEvent overloads
 * all end in Record, which checks the name, builds the object, then takes the switch, user id and
 * cached path from one mutex-guarded state. When the path is already known, the calling thread
 * writes the line itself through Append; otherwise the finished line is posted to the main loop,
 * which resolves the path first.
 */
#include "platform/app_services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/app_services/DateTime.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/api/CurrentWorld.h"

namespace app_services {

namespace {

struct AnalyticsState {
    std::mutex mutex;  // also serialises the appends
    bool enabled = true;
    std::string userId;
    std::string path;  // resolved on the main loop, where the data folder is known
    bool warnedWrite = false;
};
// A function-local static is built on first use, so code running during static initialisation can
// reach it too.
AnalyticsState& SharedState() {
    static AnalyticsState s;
    return s;
}

// Forgets the cached path as well, so the next run resolves its own data folder instead of reusing
// the previous one.
const bool kRegistered = engine::ResetRegistry::Add([] {
    std::lock_guard lock(SharedState().mutex);
    SharedState().enabled = true;
    SharedState().userId.clear();
    SharedState().path.clear();
    SharedState().warnedWrite = false;
});

// Takes the state's mutex itself, and std::mutex is not recursive, so callers must have released
// it. A line that fails to write is not retried.
void Append(const std::string& path, const std::string& line) {
    AnalyticsState& s = SharedState();
    std::lock_guard lock(s.mutex);
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        // One write per line: whole lines even with other writers on the file.
        ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        ::close(fd);
    }
    // One warning stands for all later failures until the reset clears the flag; a short write
    // counts as a failure too.
    if (!ok && !s.warnedWrite) {
        s.warnedWrite = true;
        engine::Log::Warning("Analytics: cannot write " + path);
    }
}

void Record(const std::string& name, const std::vector<Parameter>& parameters) {
    if (!Analytics::IsValidEventName(name)) {
        engine::Log::Warning("Analytics: event name '" + name + "' is not valid; the event is dropped");
        return;
    }
    nlohmann::json event;
    event["name"] = name;
    nlohmann::json params = nlohmann::json::object();
    // The visit stores each value with its own type, so numbers stay JSON numbers. With a repeated
    // parameter name the last one wins.
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { params[p.name()] = v; }, p.value());
    event["parameters"] = std::move(params);
    // Taken when the event is logged, so a line written later from the main loop still carries the
    // right time.
    event["time"] = DateTime::Now().ToIso8601();

    std::string path;
    {
        AnalyticsState& s = SharedState();
        std::lock_guard lock(s.mutex);
        // Checked only here: a line already posted to the main loop is still written if collection
        // is switched off afterwards.
        if (!s.enabled) return;
        event["userId"] = s.userId.empty() ? nlohmann::json(nullptr) : nlohmann::json(s.userId);
        if (engine::MainThread::IsMainThread() && engine::CurrentWorld::Exists())
            s.path = engine::Application::persistentDataPath() + "/" + Analytics::kFileName;
        path = s.path;
    }
    // Without indentation the dump has no line breaks, and those inside strings are escaped, so
    // one event stays one line. The replace handler substitutes invalid UTF-8 where the default
    // would throw.
    std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!path.empty()) {
        Append(path, line);
    } else {
        // The data folder is only known on the main loop: write from there.
        engine::MainThread::Post([line] {
            std::string p = engine::Application::persistentDataPath() + "/" + Analytics::kFileName;
            {
                // The inner scope frees the mutex before Append locks it again. Caching the path
                // lets later events from other threads be written directly.
                std::lock_guard lock(SharedState().mutex);
                SharedState().path = p;
            }
            Append(p, line);
        });
    }
}

}  // namespace

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(SharedState().mutex);
    SharedState().enabled = enabled;
}

bool Analytics::analyticsCollectionEnabled() {
    std::lock_guard lock(SharedState().mutex);
    return SharedState().enabled;
}

void Analytics::SetUserId(std::string userId) {
    std::lock_guard lock(SharedState().mutex);
    SharedState().userId = std::move(userId);
}

std::string Analytics::userId() {
    std::lock_guard lock(SharedState().mutex);
    return SharedState().userId;
}

bool Analytics::IsValidEventName(const std::string& name) {
    // The cast matters because isalpha is undefined for negative char values. "level_1" passes;
    // "1st", "a-b" and a 41-character name do not.
    if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_')) return false;
    return true;
}

void Analytics::LogEvent(const std::string& name) {
    Record(name, {});
}
void Analytics::LogEvent(const std::string& name, const std::string& parameterName,
                         const std::string& value) {
    Record(name, {Parameter(parameterName, value)});
}
void Analytics::LogEvent(const std::string& name, const std::string& parameterName, const char* value) {
    Record(name, {Parameter(parameterName, value)});
}
void Analytics::LogEvent(const std::string& name, const std::string& parameterName, int32_t value) {
    Record(name, {Parameter(parameterName, value)});
}
void Analytics::LogEvent(const std::string& name, const std::string& parameterName, int64_t value) {
    Record(name, {Parameter(parameterName, value)});
}
void Analytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
    Record(name, {Parameter(parameterName, value)});
}
void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    Record(name, parameters);
}

}  // namespace app_services
