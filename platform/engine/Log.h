#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool shown;  // false when the log was switched off at the time
};

// The engine's log. The game may switch output off (`SetEnabled(false)`); `--verbose` keeps it
// on regardless. Every line is also kept in the capture buffer when capture is on (tests).
class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);
    // An error the player must see even after the game switched the log off (a store that
    // cannot save): shown, so it reaches stderr whenever echo is on.
    static void Alert(const std::string& text);

    static bool enabled();
    static void SetEnabled(bool on);
    static void SetForceEnabled(bool on);  // --verbose
    static void SetEcho(bool on);          // print shown lines to stderr

    static void StartCapture();
    static void StopCapture();
    static std::vector<LogLine> Captured();
    static void ClearCaptured();

    // Extra sink (the window layer's console, the autopilot transcript).
    static void SetSink(std::function<void(const LogLine&)> sink);

private:
    static void Emit(LogLevel level, const std::string& text, bool always);
};

}  // namespace engine
