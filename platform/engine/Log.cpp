/*
 * Funnels log lines through Emit, which marks a line as shown or hidden, prints it to stderr,
 * stores it in the capture buffer and passes it to the sink. Info, Warning and Error go through
 * Write and obey the on/off switch, while Alert bypasses it. All calls share one process-wide
 * state: atomics hold the switches, and a mutex guards the buffer, the capture flag and the sink.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    std::atomic<bool> enabled{true};
    std::atomic<bool> force{false};
    std::atomic<bool> echo{true};
    bool capture = false;
    std::vector<LogLine> captured;
    std::function<void(const LogLine&)> sink;
};
LogState& S() {
    // Built on first use, so logging also works during static initialisation elsewhere.
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    Emit(level, text, false);
}

void Log::Alert(const std::string& text) {
    Emit(LogLevel::Error, text, true);
}

void Log::Emit(LogLevel level, const std::string& text, bool always) {
    LogState& s = S();
    // A muted line is not dropped here: it still reaches the capture and the sink with shown
    // false, so a sink must test that flag itself.
    LogLine line{level, text, always || s.enabled.load() || s.force.load()};
    std::lock_guard lock(s.mutex);
    if (line.shown && s.echo.load()) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    if (s.capture) s.captured.push_back(line);
    // The sink runs with the mutex held, so it must not log or call back into the capture or sink
    // functions.
    if (s.sink) s.sink(line);
}

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

bool Log::enabled() {
    return S().enabled.load();
}
void Log::SetEnabled(bool on) {
    S().enabled.store(on);
}
void Log::SetForceEnabled(bool on) {
    S().force.store(on);
}
void Log::SetEcho(bool on) {
    S().echo.store(on);
}

void Log::StartCapture() {
    std::lock_guard lock(S().mutex);
    S().capture = true;
    S().captured.clear();
}
void Log::StopCapture() {
    std::lock_guard lock(S().mutex);
    S().capture = false;
}
std::vector<LogLine> Log::Captured() {
    std::lock_guard lock(S().mutex);
    return S().captured;
}
void Log::ClearCaptured() {
    std::lock_guard lock(S().mutex);
    S().captured.clear();
}
void Log::SetSink(std::function<void(const LogLine&)> sink) {
    std::lock_guard lock(S().mutex);
    S().sink = std::move(sink);
}

}  // namespace engine
