/*
 * Tests the ads and privacy switches kept in the settings, and the ids and links read from the
 * build settings file. The switches are stored as integers, and IdsAndConstants and AdsProfiler
 * work on the same RemoveAds entry. The ids come from the file given to `BuildSettings::SetPath`,
 * or from the one named in the environment when no path is set. A broken file shows up as log
 * messages and empty texts, not as a failure.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "platform/engine.h"
#include "services/core/AdsProfiler.h"
#include "services/core/BuildSettings.h"
#include "services/core/IdsAndConstants.h"
#include "tests/support/Harness.h"

namespace {

class IdsAndConstantsTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

TEST_F(IdsAndConstantsTest, FreshInstallHasAdsOnAndPrivacyNotAccepted) {
    // Nothing is stored yet: a missing RemoveAds entry counts as ads on, and a missing Privacy
    // entry as not accepted.
    EXPECT_TRUE(IdsAndConstants::AdsEnabled());
    EXPECT_TRUE(AdsProfiler::AdsEnabled());
    EXPECT_FALSE(IdsAndConstants::IsPrivacyAccepted());
}

TEST_F(IdsAndConstantsTest, PrivacyIsAcceptedOnlyByTheMagicValue) {
    IdsAndConstants::SetPrivacyAccepted(true);
    EXPECT_EQ(engine::Settings::GetInt("Privacy"), 6676);
    EXPECT_TRUE(IdsAndConstants::IsPrivacyAccepted());
    // An ordinary 1 isn't enough, so code that stores the flag directly must write 6676.
    engine::Settings::SetInt("Privacy", 1);
    EXPECT_FALSE(IdsAndConstants::IsPrivacyAccepted());
    IdsAndConstants::SetPrivacyAccepted(false);
    // The fallback -5 differs from 0, so getting 0 proves that the entry was written and not just
    // deleted.
    EXPECT_EQ(engine::Settings::GetInt("Privacy", -5), 0);
}

TEST_F(IdsAndConstantsTest, AdsAreOffOnlyWhenRemoveAdsIsOne) {
    IdsAndConstants::SetAdsEnabled(false);
    EXPECT_EQ(engine::Settings::GetInt("RemoveAds"), 1);
    EXPECT_FALSE(IdsAndConstants::AdsEnabled());
    // Ads are off for exactly 1, so a stray 2 leaves them on.
    engine::Settings::SetInt("RemoveAds", 2);
    EXPECT_TRUE(AdsProfiler::AdsEnabled());
    AdsProfiler::SetAdsEnabled(true);
    EXPECT_EQ(engine::Settings::GetInt("RemoveAds", -5), 0);
}

TEST_F(IdsAndConstantsTest, RandomMiniGameDrawsTheThreeScenesEvenly) {
    std::map<std::string, int> counts;
    const int n = 30000;
    for (int i = 0; i < n; ++i) ++counts[IdsAndConstants::GetRandomMiniGame()];
    // Exactly three names means that no fourth one was drawn. It is checked before the loop below,
    // because `counts[name]` would itself add a missing name.
    ASSERT_EQ(counts.size(), 3u);
    for (const char* name : {"LuckyWheel", "SlotMachine", "TreasureHunt"}) {
        // Each scene should come up about 10000 times, give or take 1000. The standard deviation
        // is about 82, so an even draw practically never fails by chance.
        EXPECT_NEAR(counts[name], n / 3, n / 30) << name;
    }
}

TEST_F(IdsAndConstantsTest, SpecialLocationStartsAtMinusOneInEveryWorld) {
    EXPECT_EQ(IdsAndConstants::adSpecialLocation, -1);
    IdsAndConstants::adSpecialLocation = 5;
    // The location is static, so it would keep the 5 if the restart didn't set it back.
    h.Restart();
    EXPECT_EQ(IdsAndConstants::adSpecialLocation, -1);
}

// The characters are taken as unsigned because `isdigit` is undefined for negative values. An
// empty text gives false, so a missing part can't pass as digits.
bool IsDigits(const std::string& s) {
    for (unsigned char c : s)
        if (!std::isdigit(c)) return false;
    return !s.empty();
}

TEST_F(IdsAndConstantsTest, SourceTreeBuildSettingsHoldIdsAndKeyInTheirForms) {
    for (const std::string& id :
         {IdsAndConstants::adMobBannerId(), IdsAndConstants::adMobInterstitialId(),
          IdsAndConstants::adMobRewardedId(), IdsAndConstants::adMobBannerIdMf(),
          IdsAndConstants::adMobInterstitialIdMf(), IdsAndConstants::adMobRewardedIdMf(),
          IdsAndConstants::adMobBannerIdHf(), IdsAndConstants::adMobInterstitialIdHf(),
          IdsAndConstants::adMobRewardedIdHf(), IdsAndConstants::adMobAppOpen(),
          IdsAndConstants::adMobRectBannerId()}) {
        // 38 is the prefix of 11, then 16 digits, the slash at index 27 and 10 more digits. The
        // assertion stops the test on a shorter id before `substr` could throw.
        ASSERT_EQ(id.size(), 38u) << id;
        EXPECT_EQ(id.substr(0, 11), "ca-app-pub-");
        EXPECT_TRUE(IsDigits(id.substr(11, 16))) << id;
        EXPECT_EQ(id[27], '/');
        EXPECT_TRUE(IsDigits(id.substr(28))) << id;
    }
    for (const std::string& id :
         {IdsAndConstants::interstitialId(), IdsAndConstants::rewardId(), IdsAndConstants::bannerId()}) {
        ASSERT_EQ(id.size(), 16u) << id;
        for (char c : id)
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f')) << id;
    }
    std::string key = IdsAndConstants::appLovinSDKKey();
    ASSERT_EQ(key.size(), 86u);
    for (char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    EXPECT_EQ(IdsAndConstants::adMobInterstitialSpecialId(), "");
    EXPECT_FALSE(IdsAndConstants::storePageLink().empty());
    EXPECT_TRUE(engine::Application::IsOpenableUrl(IdsAndConstants::privacyPolicyLink()));
    // Checked last, when the getters above have read their entries, so a complaint about any of
    // those would be in the log by now.
    EXPECT_FALSE(h.HasLog("Build settings", engine::LogLevel::Error));
    EXPECT_FALSE(h.HasLog("Build settings", engine::LogLevel::Warning));
}

TEST_F(IdsAndConstantsTest, BuildSettingsFileCanBeChosenAndBadFilesAreLoggedNotFatal) {
    std::string file = h.dataDir() + "/other.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // settings read it. The file holds a key of the wrong length and an id that is a number.
    std::ofstream(file) << R"({"secondaryNetwork": {"appLovinSDKKey": "short", "bannerId": 7},
                               "links": {"storePage": "https://example.com/store"}})";
    Tarnwick::BuildSettings::SetPath(file);
    // A key of the wrong form is still handed out, with a warning, whereas an entry of the wrong
    // type gives an empty text and an error.
    EXPECT_EQ(IdsAndConstants::appLovinSDKKey(), "short");
    EXPECT_EQ(IdsAndConstants::storePageLink(), "https://example.com/store");
    EXPECT_EQ(IdsAndConstants::bannerId(), "");
    EXPECT_TRUE(h.HasLog("secondaryNetwork.appLovinSDKKey is not an SDK key", engine::LogLevel::Warning));
    EXPECT_TRUE(h.HasLog("secondaryNetwork.bannerId is missing or not a text", engine::LogLevel::Error));

    std::ofstream(file) << "not json {";
    // The path is the same as before, but setting it again makes the next getter read the new
    // contents.
    Tarnwick::BuildSettings::SetPath(file);
    EXPECT_EQ(IdsAndConstants::appLovinSDKKey(), "");
    EXPECT_TRUE(h.HasLog("is not a JSON object", engine::LogLevel::Error));

    Tarnwick::BuildSettings::SetPath(h.dataDir() + "/absent.json");
    EXPECT_EQ(IdsAndConstants::adMobBannerId(), "");
    EXPECT_TRUE(h.HasLog("cannot be read", engine::LogLevel::Error));
}

TEST_F(IdsAndConstantsTest, EnvironmentNamesTheBuildSettingsFileWhenNoPathIsSet) {
    std::string file = h.dataDir() + "/env.json";
    std::ofstream(file) << R"({"links": {"privacyPolicy": "https://example.com/p"}})";
    setenv("RICKSHAW_BUILD_SETTINGS", file.c_str(), 1);
    // Both results are copied before the variable is removed, and the checks come after that, so a
    // failing check can't leave the variable set for later tests in this process.
    std::string path = Tarnwick::BuildSettings::Path();
    std::string privacy = IdsAndConstants::privacyPolicyLink();
    unsetenv("RICKSHAW_BUILD_SETTINGS");
    EXPECT_EQ(path, file);
    EXPECT_EQ(privacy, "https://example.com/p");
}

}  // namespace
