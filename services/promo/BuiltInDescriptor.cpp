/*
 * Builds the promotion descriptor as JSON text from the build settings and decides which icon
 * addresses count as shipped files. Both sides join promoHost and iconPath in the same way, so an
 * address written into the descriptor is recognised later by plain string comparison.
 */
#include "services/promo/BuiltInDescriptor.h"

#include <nlohmann/json.hpp>

#include "services/core/BuildSettings.h"

namespace Tarnwick::Promo {

std::string BuiltInDescriptor::Text() {
    return Text(*BuildSettings::Get());
}

bool BuiltInDescriptor::IsShippedIcon(const std::string& url) {
    return IsShippedIcon(*BuildSettings::Get(), url);
}

bool BuiltInDescriptor::IsShippedIcon(const BuildSettings& settings, const std::string& url) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. With a web host no icon counts as shipped.
    if (settings.promoHost.rfind("file://", 0) != 0) return false;
    // The whole address must match, so another file in the same folder is refused.
    for (const BuildSettings::PromoApp& app : settings.promoApps)
        if (url == settings.promoHost + app.iconPath) return true;
    return false;
}

std::string BuiltInDescriptor::Text(const BuildSettings& settings) {
    if (settings.promoApps.empty()) return {};
    const std::string utm = "&referrer=utm_source=" + settings.promoUtmSource +
                            "&utm_medium=" + settings.promoUtmMedium +
                            "&utm_campaign=" + settings.promoUtmCampaign;
    nlohmann::json apps = nlohmann::json::array();
    for (const BuildSettings::PromoApp& app : settings.promoApps) {
        apps.push_back({{"title", app.title},
                        {"icon", settings.promoHost + app.iconPath},
                        {"Id", app.id},
                        {"utm", utm},
                        {"showPlayImg", true}});
    }
    nlohmann::json descriptor = {
        {"Version", 1}, {"AppsAndroid", apps}, {"RemoteAndroid", nlohmann::json::object()}};
    // Compact output. Invalid UTF-8 in a setting becomes the replacement character, where the
    // strict handler would throw.
    return descriptor.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Tarnwick::Promo
