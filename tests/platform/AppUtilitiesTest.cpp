/*
 * Checks link opening, connectivity and toasts by calling a bridge object by method name and then
 * reading the effect: the engine's list of opened URLs, the call's own result, or the current
 * toast and the log. Connectivity depends on two shared settings, the engine's reachability
 * override and the device profile, so that test sets both itself. Each test builds a Harness
 * before it uses the bridge.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/android.h"
#include "platform/app_utilities.h"
#include "platform/engine/Application.h"
#include "tests/support/Harness.h"

using android::AndroidJavaClass;
using android::AndroidJavaObject;
using app_utilities::Utilties;

namespace {

// The utility object as the service layer obtains it: through the Java bridge.
AndroidJavaObject UtilityObject() {
    AndroidJavaObject activity =
        AndroidJavaClass(android::kEnginePlayerClass).GetStatic<AndroidJavaObject>("currentActivity");
    return AndroidJavaClass(Utilties::kJavaClassName).CallStatic<AndroidJavaObject>("getInstance", activity);
}

TEST(AppUtilitiesTest, LinksOpenThroughTheEngineWithStoreLinksOnTheWeb) {
    engine::testing::Harness h;
    AndroidJavaObject utilities = UtilityObject();
    ASSERT_FALSE(utilities.IsNull());
    utilities.Call("OpenLinkInPlayStore", std::string("market://details?id=com.tarnwick.rickshaw"));
    utilities.Call("OpenLinkInPlayStore", std::string("https://example.com/privacy"));
    utilities.Call("OpenLinkInPlayStore", std::string(""));
    // Three calls leave two entries: the market link rewritten to its web address, the https link
    // untouched, and nothing for the last call.
    const auto& opened = engine::Application::openedUrls();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.tarnwick.rickshaw");
    EXPECT_EQ(opened[1], "https://example.com/privacy");
    EXPECT_EQ(Utilties::StoreWebLink("market://search?q=rickshaw"),
              "https://play.google.com/store/search?q=rickshaw");
}

TEST(AppUtilitiesTest, ConnectivityFollowsReachabilityUnlessTheProfileFixesIt) {
    engine::testing::Harness h;
    // A default profile leaves connectivity open, so the reachability override decides the next
    // two answers.
    android::DeviceProfile::Set(android::DeviceProfile{});
    AndroidJavaObject utilities = UtilityObject();
    engine::Application::SetReachabilityOverride(static_cast<int>(engine::NetworkReachability::NotReachable));
    EXPECT_FALSE(utilities.Call<bool>("IsConnected"));
    engine::Application::SetReachabilityOverride(
        static_cast<int>(engine::NetworkReachability::ReachableViaCarrierDataNetwork));
    EXPECT_TRUE(utilities.Call<bool>("IsConnected"));

    android::DeviceProfile offline;
    offline.connected = false;
    // The override still says carrier data here, so the false answer can only come from the
    // profile.
    android::DeviceProfile::Set(offline);
    EXPECT_FALSE(utilities.Call<bool>("IsConnected"));
}

TEST(AppUtilitiesTest, ToastIsLoggedAndShownForItsTime) {
    engine::testing::Harness h;
    EXPECT_FALSE(Utilties::CurrentToast());
    UtilityObject().Call("ShowToast", std::string("Saved"));
    EXPECT_TRUE(h.HasLog("Toast: Saved", engine::LogLevel::Info));
    auto toast = Utilties::CurrentToast();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, "Saved");
    // Probes 0.1 s either side of the limit: the toast still shows at kToastSeconds - 0.1 and is
    // gone at kToastSeconds + 0.1.
    h.Advance(Utilties::kToastSeconds - 0.1);
    EXPECT_TRUE(Utilties::CurrentToast());
    h.Advance(0.2);
    EXPECT_FALSE(Utilties::CurrentToast());
}

TEST(AppUtilitiesTest, GetInstanceNeedsAnActivity) {
    engine::testing::Harness h;
    EXPECT_THROW(
        AndroidJavaClass(Utilties::kJavaClassName).CallStatic<AndroidJavaObject>("getInstance", nullptr),
        android::AndroidJavaException);
}

}  // namespace
