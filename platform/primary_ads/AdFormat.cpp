/*
 * Gives each ad format a fixed name, with a question mark for a value outside the enum, so the
 * result is never null.
 */
#include "platform/primary_ads/AdFormat.h"

namespace primary_ads {

const char* ToString(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appOpen";
    }
    return "?";
}

}  // namespace primary_ads
