#pragma once
#include <string>

namespace Tarnwick {
struct BuildSettings;
}

namespace Tarnwick::Promo {

// The promotion descriptor the product ships with (`CrossPromoController::defaultJSON`), made
// from the build settings: "Version" 1, the built-in apps with their icons on the makers' host,
// the store badge on and the campaign suffix "&referrer=utm_source=<source>&utm_medium=<medium>
// &utm_campaign=<campaign>", and an empty "RemoteAndroid". Empty when the settings list no app.
class BuiltInDescriptor {
public:
    static std::string Text();
    static std::string Text(const BuildSettings& settings);
    // Whether `url` is one of the pictures that ship with the game for the built-in apps (a
    // file address on a folder host): the only local files a promotion may load.
    static bool IsShippedIcon(const std::string& url);
    static bool IsShippedIcon(const BuildSettings& settings, const std::string& url);
};

}  // namespace Tarnwick::Promo
