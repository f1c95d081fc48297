/*
 * Passes close and click requests from an overlay's plain data to the sandbox by id, and supplies
 * a readable name for each overlay kind.
 */
#include "platform/primary_ads/AdOverlay.h"

#include "platform/primary_ads/Sandbox.h"

namespace primary_ads {

// Does nothing when Find returns null. It can be const because it changes no field of this copy.
void AdOverlay::Close() const {
    if (Sandbox* s = Sandbox::Find()) s->Close(id);
}

void AdOverlay::Click() const {
    if (Sandbox* s = Sandbox::Find()) s->Click(id);
}

const char* ToString(AdOverlay::Kind kind) {
    switch (kind) {
        case AdOverlay::Kind::Banner:
            return "banner";
        case AdOverlay::Kind::Interstitial:
            return "interstitial";
        case AdOverlay::Kind::Rewarded:
            return "rewarded";
        case AdOverlay::Kind::AppOpen:
            return "app open";
        case AdOverlay::Kind::BannerContent:
            return "banner content";
        case AdOverlay::Kind::ConsentForm:
            return "consent form";
        case AdOverlay::Kind::PrivacyOptionsForm:
            return "privacy options form";
    }
    return "?";
}

}  // namespace primary_ads
