/*
 * Calls the Utilties wrappers and checks their effects on the other side: the opened address, the
 * current toast, the connection flag of the device profile and the engine's reachability.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/android.h"
#include "platform/app_utilities.h"
#include "platform/engine.h"
#include "services/core/Utilties.h"
#include "tests/support/Harness.h"

namespace {

class UtiltiesTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

TEST_F(UtiltiesTest, CallsReachTheAppsUtilityClassThroughTheBridge) {
    EXPECT_FALSE(Utilties::utilities().IsNull());
    // The market link must come out as the https store page with the same id, so the test looks
    // for the rewritten address and not for the one passed in.
    Utilties::OpenLinkInPlayStore("market://details?id=com.tarnwick.rickshaw.sample");
    const auto& opened = engine::Application::openedUrls();
    EXPECT_NE(std::find(opened.begin(), opened.end(),
                        "https://play.google.com/store/apps/details?id=com.tarnwick.rickshaw.sample"),
              opened.end());
    Utilties::ShowToast("Saved");
    ASSERT_TRUE(app_utilities::Utilties::CurrentToast().has_value());
    EXPECT_EQ(app_utilities::Utilties::CurrentToast()->text, "Saved");
}

TEST_F(UtiltiesTest, ConnectivityComesFromTheUtilityClassAndAvailabilityFromTheEngine) {
    android::DeviceProfile p;
    p.connected = false;
    android::DeviceProfile::Set(p);
    EXPECT_FALSE(Utilties::IsConnected());
    p.connected = true;
    // Changing p alone is not relied on; the profile is set again before the second query.
    android::DeviceProfile::Set(p);
    EXPECT_TRUE(Utilties::IsConnected());

    engine::Application::SetReachabilityOverride(0);
    EXPECT_FALSE(Utilties::IsNetworkAvailable());
    engine::Application::SetReachabilityOverride(2);
    EXPECT_TRUE(Utilties::IsNetworkAvailable());
    engine::Application::SetReachabilityOverride(-1);
}

}  // namespace
