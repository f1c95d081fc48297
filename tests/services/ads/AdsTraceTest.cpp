/*
 * Checks that a decision reported through AdsTrace carries the name of the innermost Caller alive
 * at that moment, and an empty name when there is none. A sink collects the decisions, which are
 * then compared in order with the expected request and caller pairs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "services/ads/AdsTrace.h"

using Tarnwick::Ads::AdsDecision;
using Tarnwick::Ads::AdsTrace;

namespace {

TEST(AdsTraceTest, DecisionsNameTheSurfaceThatAskedWhileItLives) {
    std::vector<AdsDecision> seen;
    AdsTrace::SetSink([&](const AdsDecision& d) { seen.push_back(d); });
    AdsTrace::Granted("ShowInterstitial", "interstitial");
    {
        // Callers nest like a stack: `countdown` covers `resume` for one decision, and its
        // destruction brings `resume` back for the next.
        AdsTrace::Caller resume("resume");
        AdsTrace::Refused("AdmobOpenAppAd", "app-open", "pacing delay");
        {
            AdsTrace::Caller inner("countdown");
            AdsTrace::Granted("ShowInterstitial", "interstitial");
        }
        AdsTrace::Granted("ShowExtraInterstitial", "interstitial");
    }
    AdsTrace::Granted("ShowRewardAd", "rewarded");
    // The sink holds a reference to the local `seen`, so it has to go before the test returns.
    AdsTrace::SetSink(nullptr);

    const std::vector<std::pair<std::string, std::string>> expected = {{"ShowInterstitial", ""},
                                                                       {"AdmobOpenAppAd", "resume"},
                                                                       {"ShowInterstitial", "countdown"},
                                                                       {"ShowExtraInterstitial", "resume"},
                                                                       {"ShowRewardAd", ""}};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].request, expected[i].first) << i;
        EXPECT_EQ(seen[i].caller, expected[i].second) << i;
    }
    EXPECT_EQ(seen[1].reason, "pacing delay");
}

}  // namespace
