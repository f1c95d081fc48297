/*
 * Formats a wall-clock instant as UTC text in two fixed layouts. Both split the instant into
 * calendar fields through Utc and print those with snprintf, so the local time zone plays no part.
 * An unset DateTime prints as the clock's epoch, in 1970.
 */
#include "platform/app_services/DateTime.h"

#include <cstdio>
#include <ctime>

namespace app_services {

namespace {
std::tm Utc(std::chrono::system_clock::time_point t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm parts{};
    // gmtime_r fills the caller's struct, where gmtime would share one static buffer between
    // threads.
    gmtime_r(&secs, &parts);
    return parts;
}
}  // namespace

std::string DateTime::ToString() const {
    std::tm p = Utc(time_);
    char text[80];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", p.tm_mon + 1, p.tm_mday,
                  p.tm_year + 1900, p.tm_hour, p.tm_min, p.tm_sec);
    return text;
}

std::string DateTime::ToIso8601() const {
    std::tm p = Utc(time_);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time_.time_since_epoch()).count() % 1000;
    if (ms < 0) ms += 1000;
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", p.tm_year + 1900, p.tm_mon + 1,
                  p.tm_mday, p.tm_hour, p.tm_min, p.tm_sec, static_cast<int>(ms));
    return text;
}

}  // namespace app_services
