/*
 * Tests the two adapters that fill the parameters without the hosted service, and the component
 * that counts launches. SelfRemoteLoader takes its values from the cross-promotion descriptor: the
 * tests hand one to CrossPromoController as a loaded remote value, a cached file or a response,
 * the loader reports through its callback, and `ReadConfig` then writes into a parameter map.
 * `StartLoadRemoteConfig` has to come first, since `ReadConfig` does nothing on a loader that
 * wasn't started. EmptyRemoteAdapter has no source at all and only converts what is already in the
 * map.
 */
#include <gtest/gtest.h>

#include "services/remote/RemoteConfigCatalogue.h"
#include "services/remote/UseOfRemoteConfig.h"
#include "services/remote/adapters/EmptyRemoteAdapter.h"
#include "services/remote/adapters/SelfRemoteLoader.h"
#include "tests/services/promo/PromoTestSupport.h"
#include "tests/services/remote/RemoteTesting.h"
#include "tests/support/StoreFiles.h"

using namespace Tarnwick::RemoteData;
using Tarnwick::RemoteData::Adapters::EmptyRemoteAdapter;
using Tarnwick::RemoteData::Adapters::SelfRemoteLoader;
using N = RemoteConfigParameterName;
using rickshaw_test::Report;

namespace {

// Builds a fresh map with every parameter at its default, so a test can tell a value that was
// overwritten from one that was kept.
RemoteConfigParameterMap Catalogue() {
    RemoteConfigParameterMap map;
    for (const RemoteConfigCatalogueRow& row : RemoteConfigCatalogue())
        map.Add(RemoteConfigParameter(row.Key(), row.MakeDefault(), row.name, row.type));
    return map;
}

// The value with exactly this type, as the manager's getters read it (they fall back otherwise).
template <class V>
V Get(const RemoteConfigParameterMap& map, N name) {
    // `get_if` gives null when the variant holds another type. The test is then marked failed but
    // goes on with an empty value. The result of `Find` is dereferenced unchecked, so the name
    // must have a catalogue row.
    const V* v = std::get_if<V>(&map.Find(name)->Value);
    EXPECT_NE(v, nullptr) << ToString(name) << " has another type";
    return v ? *v : V{};
}

class SelfRemoteLoaderTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    std::vector<Report> reports;
    std::shared_ptr<SelfRemoteLoader> loader = std::make_shared<SelfRemoteLoader>();

    // The address is a loopback one, so a request made by the controller would stay on this
    // machine.
    void SetUp() override { promo_test::UseBuildSettings(h, "http://127.0.0.1:9", {}); }
    // Records each callback in `reports`. Members are destroyed in reverse order, so the fixture
    // lets go of the loader before the vector its callback writes to.
    void Start() {
        loader->StartLoadRemoteConfig({}, [this](bool updated, int32_t tries) {
            reports.push_back({updated, tries});
        });
    }
    // `remote` is JSON text that becomes the descriptor's remote-config part. Tests that send a
    // second descriptor give it a higher version.
    static std::string WithRemote(int version, const std::string& remote) {
        return promo_test::Descriptor(version, {}, remote);
    }
};

TEST_F(SelfRemoteLoaderTest, RemoteDataAlreadyLoadedIsReportedAtTheDispatchersNextScan) {
    promo_test::LoadRemote(h, {{"CrossPromoJSON", WithRemote(1, R"({"ExtraIntersti": {"value": 0}})")}});
    // Someone listened when the descriptor was applied, so the controller marked the data loaded.
    CrossPromoController::OnRemoteDataLoaded.Add(CrossPromoController::RemoteDataLoadedAction([](bool) {}));
    CrossPromoController* c = CrossPromoController::Instance();
    ASSERT_TRUE(c->IsRemoteDataLoaded);
    Start();
    // Even with the data at hand, the callback isn't called from inside the start call; it comes
    // with the next frame.
    EXPECT_TRUE(reports.empty());
    h.Frame();
    EXPECT_EQ(reports, (std::vector<Report>{{true, 1}}));
    RemoteConfigParameterMap map = Catalogue();
    loader->ReadConfig(map);
    EXPECT_EQ(Get<int64_t>(map, N::ExtraIntersti), 0);
    // 40 s go past the 35 s fallback, which must not add a second report.
    h.Advance(40);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SelfRemoteLoaderTest, WithoutDataTheFallbackReportsAfter35SecondsAndAFreshDescriptorStillReports) {
    Start();  // creates the controller: no cache, no address, no descriptor
    CrossPromoController* c = CrossPromoController::Instance();
    EXPECT_FALSE(c->IsRemoteDataLoaded);
    // 34.9 s and then 0.2 s more put the clock at 35.1 s, so the two checks enclose the 35 s limit
    // from both sides.
    h.Advance(34.9);
    EXPECT_TRUE(reports.empty());
    h.Advance(0.2);
    EXPECT_EQ(reports, (std::vector<Report>{{false, 1}}));
    // The report arrives while the coroutine is being started, with no frame in between. Its try
    // count is 1 again, as the earlier fallback doesn't count as a try.
    c->StartCoroutine(c->HandleResponse(WithRemote(1, R"({"DecInterstImpAfter": {"value": 3}})")));
    EXPECT_EQ(reports, (std::vector<Report>{{false, 1}, {true, 1}}));
    RemoteConfigParameterMap map = Catalogue();
    loader->ReadConfig(map);
    EXPECT_EQ(Get<int64_t>(map, N::DecInterstImpAfter), 3);
    // The callback is dropped after a fresh report.
    c->StartCoroutine(c->HandleResponse(WithRemote(2, "{}")));
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(SelfRemoteLoaderTest, ACachedDescriptorOnlyRefreshesTheValuesAndTheDownloadedOneReports) {
    Start();
    CrossPromoController* c = CrossPromoController::Instance();
    // The cache file must exist before `loadConfig(false)` reads it. Its value 5 becomes readable
    // at once but makes no report, so listeners aren't told of a fresh configuration when only old
    // data is there.
    promo_test::WriteFile(SelfCrossPromoUtils::GetSettingsFilePath(),
                          WithRemote(1, R"({"ExtraIntersti": {"value": 5}})"));
    c->loadConfig(false);  // as at start-up: from the cache
    EXPECT_TRUE(reports.empty());
    RemoteConfigParameterMap map = Catalogue();
    loader->ReadConfig(map);
    EXPECT_EQ(Get<int64_t>(map, N::ExtraIntersti), 5);
    c->StartCoroutine(c->HandleResponse(WithRemote(2, R"({"ExtraIntersti": {"value": 0}})")));
    EXPECT_EQ(reports, (std::vector<Report>{{true, 1}}));
    // True only has to hold here, after the downloaded descriptor; the same loader then reads 0 in
    // place of the cached 5.
    EXPECT_TRUE(loader->IsUpdatedValues());
    loader->ReadConfig(map);
    EXPECT_EQ(Get<int64_t>(map, N::ExtraIntersti), 0);
    h.Advance(40);  // the fallback finds the report done
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(SelfRemoteLoaderTest, ValuesAreReadByTheParametersTypeAndAbsentOnesKeepTheirValue) {
    RemoteConfigParameterMap map = Catalogue();
    loader->ReadConfig(map);  // not started: nothing happens
    EXPECT_EQ(Get<int64_t>(map, N::DecInterstImpAfter), 7);
    // Each entry tries one way of reading. A usable entry is an object with a "value" member, and
    // the parameter's declared type decides how that member is read, whatever its JSON type.
    promo_test::LoadRemote(h, {{"CrossPromoJSON", WithRemote(1, R"({
        "ExtraIntersti": {"value": 0},
        "ExtraBanners": {"value": "abc"},
        "DecInterstImpAfter": {"value": " 12 "},
        "incFreqTime": {"value": 1.5},
        "delayToShowFreq": {"value": "7.5"},
        "countDownTimeFreq": {"value": "x"},
        "ShowMiniGame": {"value": "TRUE"},
        "ShowAdmobHfFirst": {"value": "no"},
        "ShowSpinWheel": {"value": ""},
        "T1Countries": {"value": 42},
        "FreqIntersti": 7,
        "HideBannersOnFullScreenAd": null,
        "IntAdTimes": {"value": "3,33"}
    })")}});
    Start();
    // No frame has run since the start, so the callback is still to come, yet the values can
    // already be read.
    loader->ReadConfig(map);
    EXPECT_EQ(Get<int64_t>(map, N::ExtraIntersti), 0);
    // Unreadable text writes 0 instead of keeping the default: this parameter goes from 1 to 0.
    // The surrounding spaces in " 12 " do no harm, and 1.5 is neither rounded nor cut to 1.
    EXPECT_EQ(Get<int64_t>(map, N::ExtraBanners), 0);  // letters
    EXPECT_EQ(Get<int64_t>(map, N::DecInterstImpAfter), 12);
    EXPECT_EQ(Get<int64_t>(map, N::incFreqTime), 0);  // not an integer
    EXPECT_DOUBLE_EQ(Get<double>(map, N::delayToShowFreq), 7.5);
    EXPECT_DOUBLE_EQ(Get<double>(map, N::countDownTimeFreq), 0.0);
    // Case doesn't matter for "TRUE". For this adapter even "no" counts as true, and only the
    // empty text of ShowSpinWheel gives false.
    EXPECT_TRUE(Get<bool>(map, N::ShowMiniGame));
    EXPECT_TRUE(Get<bool>(map, N::ShowAdmobHfFirst));  // any other non-empty text
    EXPECT_FALSE(Get<bool>(map, N::ShowSpinWheel));
    EXPECT_EQ(Get<std::string>(map, N::T1Countries), "42");
    // A bare 7 is present but isn't an object, so 0 is written, whereas a null is treated like an
    // absent entry and leaves -1 in place.
    EXPECT_EQ(Get<int64_t>(map, N::FreqIntersti), 0);                  // a member of the wrong kind
    EXPECT_EQ(Get<int64_t>(map, N::HideBannersOnFullScreenAd), -1);    // null: kept
    EXPECT_EQ(Get<std::string>(map, N::InterstitialAdTimes), "3,33");  // by its key
    EXPECT_DOUBLE_EQ(Get<double>(map, N::RewardAdsTime), 2.0);         // absent: kept
    EXPECT_EQ(Get<std::string>(map, N::T2Countries), "nz,ch,kr,jp,de,tw,at,nl,sg,fr,be,it,ru,br,cr");
}

// A comma is taken as the decimal sign, so "1,5" gives 1.5. "NaN" is refused like any other word,
// which keeps a value that isn't a number out of the parameters.
TEST(SelfRemoteLoaderParseTest, InvariantParseDoubleIsTheHostedAdaptersParsing) {
    double v = 0;
    EXPECT_TRUE(SelfRemoteLoader::InvariantParseDouble("1,5", v));
    EXPECT_DOUBLE_EQ(v, 1.5);
    EXPECT_FALSE(SelfRemoteLoader::InvariantParseDouble("NaN", v));
    EXPECT_FALSE(SelfRemoteLoader::InvariantParseDouble("abc", v));
}

TEST(EmptyRemoteAdapterTest, ReportsAtOnceAndTurnsTheValuesIntoTheirDeclaredTypes) {
    engine::testing::Harness h;
    EmptyRemoteAdapter adapter;
    std::vector<Report> reports;
    adapter.StartLoadRemoteConfig({}, [&](bool updated, int32_t tries) {
        reports.push_back({updated, tries});
    });
    EXPECT_EQ(reports, (std::vector<Report>{{true, 1}}));  // inside the call
    // The arguments are handed to the callback unchanged, and the callback is kept after the first
    // report, so a second call is heard as well.
    adapter.OnRemoteDataLoaded(false, 3);
    EXPECT_EQ(reports, (std::vector<Report>{{true, 1}, {false, 3}}));
    EmptyRemoteAdapter().StartLoadRemoteConfig({}, nullptr);  // no callback: nothing to call

    RemoteConfigParameterMap map = Catalogue();
    // Puts values of the wrong type into the map while the parameters' declared types stay as they
    // were; `ReadConfig` below has to bring the two together.
    map.Find(N::ExtraBanners)->Value = std::string(" 12 ");
    map.Find(N::incFreqTime)->Value = std::string("abc");
    map.Find(N::countDownTimeFreq)->Value = int64_t{3};
    map.Find(N::ShowMiniGame)->Value = std::string("True");
    map.Find(N::T1Countries)->Value = int64_t{5};
    map.Find(N::ExtraIntersti)->Value = 2.5;
    adapter.ReadConfig(map);
    EXPECT_EQ(Get<int64_t>(map, N::DecInterstImpAfter), 7);
    EXPECT_DOUBLE_EQ(Get<double>(map, N::delayToShowFreq), 120.0);
    EXPECT_EQ(Get<int64_t>(map, N::ExtraBanners), 12);
    // Here a failed conversion leaves the text in an integer parameter, while SelfRemoteLoader
    // writes 0 in such a case. A getter that wants the exact type would then give its fallback.
    EXPECT_EQ(Get<std::string>(map, N::incFreqTime), "abc");  // no integer reading: kept
    EXPECT_DOUBLE_EQ(Get<double>(map, N::countDownTimeFreq), 3.0);
    EXPECT_TRUE(Get<bool>(map, N::ShowMiniGame));
    EXPECT_EQ(Get<std::string>(map, N::T1Countries), "5");
    EXPECT_EQ(Get<int64_t>(map, N::ExtraIntersti), 2);  // halves to even
    EXPECT_TRUE(h.Logs().empty());                      // conversions are silent
}

TEST(UseOfRemoteConfigTest, EveryStartCountsOneLaunchAndSavesAtOnce) {
    engine::testing::Harness h;
    for (int launch = 1; launch <= 4; ++launch) {
        // The harness already stands for the first launch, so only launches 2 to 4 need a restart.
        // The stored count survives each one, which makes the expected number equal to `launch`.
        if (launch > 1) h.Restart();
        auto* use = engine::SceneObject::Create("UseOfRemoteConfig")->AddComponent<UseOfRemoteConfig>();
        // The component does its counting when it starts, which takes a frame.
        h.Frame();
        EXPECT_EQ(use->appLaunchCount, launch);
        // On the disk as the start goes on, not only handed to the writer.
        EXPECT_EQ(rickshaw_test::OnDisk(engine::Settings::FilePath(), "appLaunchCount"),
                  std::to_string(launch));
    }
    h.Restart();  // nothing written after the last start was lost
    EXPECT_EQ(engine::Settings::GetInt("appLaunchCount"), 4);
}

}  // namespace
