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
};

}  // namespace Tarnwick::Promo
