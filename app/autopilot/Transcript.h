#pragma once
#include <cstdio>
#include <string>

namespace app {

// The autopilot's account of a session: one line per event, stamped with real and game time.
class Transcript {
public:
    explicit Transcript(std::FILE* out = stdout) : out_(out) {}
    void Line(const std::string& text);
    const std::string& last() const { return last_; }

private:
    std::FILE* out_;
    std::string last_;
};

}  // namespace app
