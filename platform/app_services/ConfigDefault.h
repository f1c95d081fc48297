#pragma once
#include <cstdint>
#include <string>

namespace app_services {

// A default handed to the remote-config service: text, integer, double or bool, kept as the
// text the value readings parse.
class ConfigDefault {
public:
    ConfigDefault(std::string text) : text_(std::move(text)) {}
    ConfigDefault(const char* text) : text_(text ? text : "") {}
    ConfigDefault(int64_t value) : text_(std::to_string(value)) {}
    ConfigDefault(int32_t value) : text_(std::to_string(value)) {}
    ConfigDefault(double value);
    ConfigDefault(bool value) : text_(value ? "true" : "false") {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace app_services
