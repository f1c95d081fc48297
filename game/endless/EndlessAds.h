#pragma once

// The endless mode's calls into the ads service, kept in one place so that they can be pointed
// at the ads controller in one edit once it is part of the build.
class EndlessAds {
public:
    // An interstitial with no callback, the pacing delay checked and every network allowed;
    // the ads controller decides whether one shows, and nothing waits for it.
    static void ShowInterstitial();
};
