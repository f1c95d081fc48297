#include "platform/app_services/ConfigDefault.h"

#include <charconv>

namespace app_services {

// Shortest text that reads back as the same double ("120" for 120.0, "0.1" for 0.1).
ConfigDefault::ConfigDefault(double value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    text_.assign(text, ec == std::errc() ? end : text);
}

}  // namespace app_services
