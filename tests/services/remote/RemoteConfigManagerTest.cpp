/*
 * Tests the remote-config manager from its table of parameters up to values fetched through the
 * real adapter. The first half checks the table, then holds the services back so that the getters
 * can only give defaults and fallbacks. The second half lets the services start at once, writes a
 * document to disk and pumps frames until a listener hears a report. There the document is put in
 * place before `Instance()` is first called, so the first fetch already finds it. The listener
 * list is static and shared, which is why some tests clear it or compare against an earlier count.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

#include "platform/app_services.h"
#include "platform/engine.h"
#include "services/core/IdsAndConstants.h"
#include "services/remote/RemoteConfigCatalogue.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/remote/adapters/FirebaseRemoteAdapter.h"
#include "tests/services/remote/RemoteTesting.h"
#include "tests/support/Harness.h"

using namespace Tarnwick::RemoteData;
using N = RemoteConfigParameterName;
using T = RemoteConfigParameterType;
using rickshaw_test::Report;
using rickshaw_test::ReportRecorder;

namespace {

// Gives the position of a declared type's alternative in the value variant, to be compared with
// `index()`. It has to follow the order of the variant's alternatives: a Double row's default must
// sit at index 2. 99 matches no alternative, so a type without a case here fails the comparison.
size_t VariantIndexOf(T type) {
    switch (type) {
        case T::String:
            return 0;
        case T::Long:
            return 1;
        case T::Double:
            return 2;
        case T::Boolean:
            return 3;
    }
    return 99;
}

TEST(RemoteConfigCatalogueTest, ThirtyNineUniqueRowsWhoseDefaultsHaveTheRowsType) {
    engine::testing::Harness h;
    auto rows = RemoteConfigCatalogue();
    ASSERT_EQ(rows.size(), 39u);
    std::set<int> names;
    std::set<std::string> keys;
    for (const auto& row : rows) {
        // `insert` gives false in `second` for a value already in the set, so a repeated name or
        // key fails at the row that repeats it.
        EXPECT_TRUE(names.insert(static_cast<int>(row.name)).second) << row.member;
        EXPECT_TRUE(keys.insert(row.Key()).second) << row.Key();
        EXPECT_EQ(row.MakeDefault().index(), VariantIndexOf(row.type)) << row.member;
        EXPECT_STREQ(ToString(row.name), row.member);
        // This row is the exception: it is called InterstitialAdTimes in the code but IntAdTimes
        // in the document, as the check on `rows[2]` below confirms.
        if (row.name != N::InterstitialAdTimes) {
            EXPECT_STREQ(row.Key(), row.member);
        }
    }
    // The enum has this name but the catalogue has no row for it, so it has neither a key nor a
    // default.
    EXPECT_EQ(names.count(static_cast<int>(N::AdmobInterstitialSpecialId)), 0u);
    EXPECT_STREQ(rows[2].Key(), "IntAdTimes");
    // The catalogue's order is not the names' order: the promotion rows come before the secondary ids.
    EXPECT_EQ(rows[21].name, N::CrossPromoURL);
    EXPECT_EQ(rows[23].name, N::LovinInterstId);
    EXPECT_EQ(rows[38].name, N::ShowSpinWheel);
}

// Fixture for what holds before the services answer. The delay is set in SetUp, ahead of the
// `Instance()` call in each test body, so the manager starts under it.
class RemoteConfigManagerTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override {
        // The services never report available: the manager keeps its defaults and never reports.
        app_services::App::SetDependencyCheckDelay(std::chrono::hours(1));
    }
};

TEST_F(RemoteConfigManagerTest, DefaultsAndExactTypeFallbacksBeforeAnyReport) {
    RemoteConfigManager* m = RemoteConfigManager::Instance();
    EXPECT_FALSE(m->IsLoaded());
    EXPECT_EQ(m->GetLongValue(N::DecInterstImpAfter), 7);
    EXPECT_EQ(m->GetDoubleValue(N::delayToShowFreq), 120.0);
    EXPECT_EQ(m->GetStringValue(N::InterstitialAdTimes), "10,45");
    EXPECT_EQ(m->GetBoolValue(N::ShowAdmobHfFirst), true);
    EXPECT_EQ(m->GetLongValue(N::HideBannersOnFullScreenAd), -1);
    EXPECT_EQ(m->GetStringValue(N::MemAdvisorMB), "0.1,100,0.12,150");
    // No conversion between types: every mismatch gives the getter's fallback.
    EXPECT_EQ(m->GetLongValue(N::RewardAdsTime), 1);
    // The parameter holds the integer 7, yet the double getter gives its fallback 1.0 rather than
    // 7.0, and the string getter gives an empty text.
    EXPECT_EQ(m->GetDoubleValue(N::DecInterstImpAfter), 1.0);
    EXPECT_EQ(m->GetStringValue(N::DecInterstImpAfter), "");
    EXPECT_FALSE(m->GetBoolValue(N::ExtraIntersti));
    // A name without a catalogue row ends in the same fallback as a mismatch, so callers can't
    // tell the two apart.
    EXPECT_EQ(m->GetStringValue(N::AdmobInterstitialSpecialId), "");
    EXPECT_EQ(m->GetLongValue(static_cast<N>(77)), 1);
}

TEST_F(RemoteConfigManagerTest, IdDefaultsComeFromTheBuildSettings) {
    RemoteConfigManager* m = RemoteConfigManager::Instance();
    // The defaults are compared with the settings getters and not with literals, so the test holds
    // for whatever ids the build settings carry.
    EXPECT_EQ(m->GetStringValue(N::AdmobBannerId), IdsAndConstants::adMobBannerId());
    EXPECT_EQ(m->GetStringValue(N::AdmobRewardIdHf), IdsAndConstants::adMobRewardedIdHf());
    EXPECT_EQ(m->GetStringValue(N::adMobRectBannerId), IdsAndConstants::adMobRectBannerId());
    EXPECT_EQ(m->GetStringValue(N::LovinBannerId), IdsAndConstants::bannerId());
    EXPECT_EQ(m->GetStringValue(N::ImpIgnoreNetwork), "AdMob");
    // Without this check, the comparisons above could pass with empty texts on both sides.
    EXPECT_FALSE(IdsAndConstants::adMobBannerId().empty());
    EXPECT_EQ(m->defaultValueMap().at("AdmobInterstitialSpecialLoc"), RemoteValue(std::string("1,3")));
    // One entry for each catalogue row; two rows with the same key would make the map smaller than
    // 39.
    EXPECT_EQ(m->defaultValueMap().size(), 39u);
}

TEST_F(RemoteConfigManagerTest, InstanceMakesExactlyOneSurvivingObjectWithOneAdapter) {
    RemoteConfigManager* m = RemoteConfigManager::Instance();
    auto* adapter = m->adapter();
    EXPECT_EQ(RemoteConfigManager::Instance(), m);
    EXPECT_EQ(m->adapter(), adapter);
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(m->gameObject()->name, "RemoteConfigManager");
    // The object lives in the persistent scene, so loading another scene leaves the manager in
    // place.
    EXPECT_TRUE(m->gameObject()->scene()->persistent);
    EXPECT_EQ(engine::FindObjectsOfType<RemoteConfigManager>(true).size(), 1u);
}

TEST_F(RemoteConfigManagerTest, SecondManagerFromALaterSceneRemovesOnlyItself) {
    RemoteConfigManager* m = RemoteConfigManager::Instance();
    ReportRecorder rec;
    m->AddListener(rec.Action());
    h.Frame();
    // Taken after a frame and used as a baseline, so the test doesn't depend on how many others
    // listen besides `rec`.
    const size_t listeners = RemoteConfigManager::onRemoteConfigLoaded.count();
    h.SetBuildList({{"Menu", [](engine::Scene&) {
                         engine::SceneObject::Create("Other")->AddComponent<RemoteConfigManager>();
                     }}});
    h.LoadScene("Menu");
    h.Frame();
    EXPECT_EQ(engine::FindObjectsOfType<RemoteConfigManager>(true).size(), 1u);
    EXPECT_EQ(RemoteConfigManager::Instance(), m);
    EXPECT_NE(engine::FindObject("Other"), nullptr);  // only the component went
    // The listener list is static, so a duplicate that cleared it while going away would cut off
    // the first manager's listeners.
    EXPECT_EQ(RemoteConfigManager::onRemoteConfigLoaded.count(), listeners);
}

TEST_F(RemoteConfigManagerTest, RemovingAListenerThatWasNeverAddedChangesNothing) {
    RemoteConfigManager* m = RemoteConfigManager::Instance();
    ReportRecorder a, b;
    // Starts from an empty list, so that the exact counts 1 and 0 below hold whoever subscribed
    // earlier.
    RemoteConfigManager::onRemoteConfigLoaded.Clear();
    m->RemoveListener(a.Action());  // no listeners at all
    m->AddListener(a.Action());
    // `b` has the same handler method as `a` but is another object. An action matches only when
    // both object and method agree, so `a` stays on the list.
    m->RemoveListener(b.Action());
    EXPECT_EQ(RemoteConfigManager::onRemoteConfigLoaded.count(), 1u);
    m->RemoveListener(a.Action());
    EXPECT_EQ(RemoteConfigManager::onRemoteConfigLoaded.count(), 0u);
}

// Reports come from the real adapter over a document file.
class RemoteConfigManagerReportsTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override { app_services::App::SetDependencyCheckDelay(std::chrono::seconds(0)); }
};

TEST_F(RemoteConfigManagerReportsTest, EarlyListenerHearsTheFirstReportAndLateOnesAreCalledAtOnceThenAgain) {
    rickshaw_test::ServeDocument(h, "not a document");  // every fetch fails: a report each 40 s
    RemoteConfigManager* m = RemoteConfigManager::Instance();
    ReportRecorder early, late;
    m->AddListener(early.Action());
    EXPECT_TRUE(early.reports.empty());
    ASSERT_TRUE(rickshaw_test::PumpUntil(h, [&] { return !early.reports.empty(); }));
    EXPECT_TRUE(m->IsLoaded());
    // Once a report has been made, adding a listener calls it at once with the latest one, here
    // {false, 1}, and also keeps it for later ones. Report's equality ignores the time and the
    // thread, so the lists below compare only the flag and the try count.
    m->AddListener(late.Action());
    EXPECT_EQ(late.reports, (std::vector<Report>{{false, 1}}));
    ASSERT_TRUE(rickshaw_test::PumpUntil(h, [&] { return early.reports.size() == 2; }));
    EXPECT_EQ(early.reports, (std::vector<Report>{{false, 1}, {false, 2}}));
    EXPECT_EQ(late.reports, (std::vector<Report>{{false, 1}, {false, 2}}));
}

// Takes itself off the list in its first call. The action is built anew from the same object and
// method, which is enough to match the one that was added.
struct SelfRemover {
    std::vector<Report> reports;
    void OnLoaded(bool u, int32_t n) {
        reports.push_back({u, n, 0, true});
        RemoteConfigManager::Instance()->RemoveListener({this, &SelfRemover::OnLoaded});
    }
};

TEST_F(RemoteConfigManagerReportsTest, ListenerCanRemoveItselfFromInsideItsHandler) {
    rickshaw_test::ServeDocument(h, "[]");
    RemoteConfigManager* m = RemoteConfigManager::Instance();
    SelfRemover once;
    ReportRecorder all;
    m->AddListener({&once, &SelfRemover::OnLoaded});
    m->AddListener(all.Action());
    // `all` was added after `once`, so its two reports also show that a removal during the calls
    // neither skips the next listener nor stops later reports.
    ASSERT_TRUE(rickshaw_test::PumpUntil(h, [&] { return all.reports.size() == 2; }));
    EXPECT_EQ(once.reports.size(), 1u);
}

TEST_F(RemoteConfigManagerReportsTest, ReportAfterTheManagerWasDestroyedIsIgnored) {
    rickshaw_test::ServeDocument(h, R"({"DecInterstImpAfter": "9"})");
    RemoteConfigManager* m = RemoteConfigManager::Instance();
    ReportRecorder rec;
    m->AddListener(rec.Action());
    engine::Destroy(m);
    h.Frame();
    // 45 virtual seconds reach past the 40 s between reports, so a report that only came on a
    // second try would be caught too. False from PumpUntil means that the condition never held.
    EXPECT_FALSE(rickshaw_test::PumpUntil(
        h, [&] { return !rec.reports.empty(); }, 45));
}

// Covers each getter's type in one document: 9 is read as an integer, "1,5" as 1.5 with the comma
// as decimal sign, and "yes" as true. "InterstitialAdTimes" is the member name and not the key, so
// its text is ignored and "IntAdTimes" supplies the value.
TEST_F(RemoteConfigManagerReportsTest, FetchedValuesReachTheGettersInTheirOwnTypes) {
    rickshaw_test::ServeDocument(
        h, R"({"IntAdTimes": "5,30", "DecInterstImpAfter": 9, "RewardAdsTime": "1,5", "ShowMiniGame": "yes",
              "InterstitialAdTimes": "ignored", "AdmobInterstitialSpecialId": "ignored"})");
    RemoteConfigManager* m = RemoteConfigManager::Instance();
    ReportRecorder rec;
    m->AddListener(rec.Action());
    ASSERT_TRUE(rickshaw_test::PumpUntil(h, [&] { return !rec.reports.empty(); }));
    EXPECT_EQ(rec.reports, (std::vector<Report>{{true, 1}}));
    // The transfer runs on worker threads, but listeners must be called on the main thread.
    EXPECT_TRUE(rec.reports[0].onMainThread);
    EXPECT_EQ(m->GetStringValue(N::InterstitialAdTimes), "5,30");
    EXPECT_EQ(m->GetLongValue(N::DecInterstImpAfter), 9);
    EXPECT_EQ(m->GetDoubleValue(N::RewardAdsTime), 1.5);
    EXPECT_TRUE(m->GetBoolValue(N::ShowMiniGame));
    EXPECT_EQ(m->GetStringValue(N::AdmobInterstitialSpecialId), "");
    EXPECT_EQ(m->GetLongValue(N::ExtraBanners), 1);  // not in the document: the default
}

}  // namespace
