/*
 * Logs a descriptor's version and app count, leaving out the apps themselves.
 */
#include "services/promo/CrossPromoDescriptor.h"

#include <string>

#include "platform/engine/Log.h"

namespace Tarnwick::Promo {

void CrossPromoDescriptor::Print() const {
    engine::Log::Info("Version: " + std::to_string(Version) + ", AppsCount: " + std::to_string(AppsCount));
}

}  // namespace Tarnwick::Promo
