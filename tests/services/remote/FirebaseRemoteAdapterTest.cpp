/*
 * Checks how remote values get from a fetched document into the manager, and when listeners hear
 * of it. Tests first put a document or a loopback server in place, then call Start, which creates
 * the manager and registers a recorder, and then pump virtual time until reports arrive. A report
 * is compared as a pair of success flag and try number, so {false, 2} is a failed second attempt.
 * The later tests cover the timing: the retry after a failure, the server's throttle, and the
 * fallback timer that reports defaults while a first fetch hangs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "platform/android.h"
#include "platform/app_services.h"
#include "platform/engine.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/remote/adapters/FirebaseRemoteAdapter.h"
#include "tests/services/remote/RemoteTesting.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace Tarnwick::RemoteData;
using Tarnwick::RemoteData::Adapters::FirebaseRemoteAdapter;
using N = RemoteConfigParameterName;
using engine::testing::LoopbackHttpServer;
using rickshaw_test::PumpUntil;
using Request = LoopbackHttpServer::Request;
using rickshaw_test::Report;
using rickshaw_test::ReportRecorder;

namespace {
// A remote-config answer; a held one waits for the server's Release().
LoopbackHttpServer::Route Answer(int status, std::string body, bool held = false) {
    LoopbackHttpServer::Route r;
    r.status = status;
    r.body = std::move(body);
    // A held route keeps the client waiting, which is how a hanging fetch is produced.
    if (held) r.mode = LoopbackHttpServer::Mode::Held;
    return r;
}

TEST(FirebaseRemoteAdapterParseTest, InvariantParseDoubleReadsCommasBlanksAndTheFullSyntax) {
    // A comma works as the decimal sign, so "1,5" is 1.5 and not 15. A trailing minus or brackets
    // make the number negative: "3-" is -3 and "(4)" is -4. NaN and Infinity are refused although
    // they name floating-point values.
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1,5", true, 1.5}, {" 2 ", true, 2.0},  {"2.0", true, 2.0},  {"-3", true, -3.0},
        {"3-", true, -3.0}, {"(4)", true, -4.0}, {"1e3", true, 1000}, {"abc", false, 0},
        {"", false, 0},     {"1.2.3", false, 0}, {"NaN", false, 0},   {"Infinity", false, 0},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(FirebaseRemoteAdapter::InvariantParseDouble(c.text, v), c.ok) << c.text;
        // The output is compared only after a success; what a failed parse leaves in it is not
        // part of this test.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

class FirebaseRemoteAdapterTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    ReportRecorder rec;
    RemoteConfigManager* m = nullptr;

    // With no delay the services become available at once. A test that needs them missing sets a
    // longer delay again before Start.
    void SetUp() override { app_services::App::SetDependencyCheckDelay(std::chrono::seconds(0)); }
    // Kept out of SetUp because the configuration address, and for some tests the device profile,
    // must be set before the manager exists.
    void Start() {
        m = RemoteConfigManager::Instance();
        m->AddListener(rec.Action());
    }
    // The adapter's messages are looked up at error level, even the one that announces a
    // successful load.
    bool FBRemoteLog(const std::string& text) {
        return h.HasLog("aaa FBRemote " + text, engine::LogLevel::Error);
    }
};

TEST_F(FirebaseRemoteAdapterTest, ValuesAreParsedByTypeAndBadOnesKeepTheirOldValueWithALog) {
    // 1 << 20 is 1,048,576 characters, the size that the refusal and log checks below depend on.
    const std::string huge(1 << 20, 'x');
    rickshaw_test::ServeDocument(h, R"({
        "delayToShowFreq": "1,5",
        "countDownTimeFreq": " 2 ",
        "AdsFailCheckTime": "abc",
        "DecInterstImpAfter": "1.5",
        "ShowAdmobHfFirst": "maybe",
        "ShowMiniGame": "ON",
        "ExtraBanners": 5,
        "T1Countries": {"us": true},
        "T2Countries": null,
        "CrossPromoJSON": ")" + huge + R"(",
        "IntAdTimes": "3,33"
    })");
    Start();
    ASSERT_TRUE(PumpUntil(h, [&] { return !rec.reports.empty(); }));
    h.Frame();  // the parse logs are queued on the dispatcher
    // Bad values do not fail the fetch: the single report is a success on try 1, and each bad
    // parameter falls back by itself.
    EXPECT_EQ(rec.reports, (std::vector<Report>{{true, 1}}));

    EXPECT_EQ(m->GetDoubleValue(N::delayToShowFreq), 1.5);
    EXPECT_EQ(m->GetDoubleValue(N::countDownTimeFreq), 2.0);
    EXPECT_EQ(m->GetDoubleValue(N::AdsFailCheckTime), 70.0);
    EXPECT_TRUE(FBRemoteLog("Fail parse AdsFailCheckTime"));
    // The text "1.5" would be a valid double, but this parameter is a Long, so the default 7
    // stays.
    EXPECT_EQ(m->GetLongValue(N::DecInterstImpAfter), 7);
    EXPECT_TRUE(
        FBRemoteLog("Remote config error while parsing DecInterstImpAfter, with value: 1.5 to type Long "
                    "exception:\n"));
    EXPECT_TRUE(m->GetBoolValue(N::ShowAdmobHfFirst));
    EXPECT_TRUE(
        FBRemoteLog("Remote config error while parsing ShowAdmobHfFirst, with value: maybe to type Boolean"));
    EXPECT_TRUE(m->GetBoolValue(N::ShowMiniGame));
    // The document holds a JSON number here, not a text, and it is still read as a Long.
    EXPECT_EQ(m->GetLongValue(N::ExtraBanners), 5);
    // Values the service skipped read back as the registered defaults.
    EXPECT_EQ(m->GetStringValue(N::T1Countries), "us,au,ca,gb");
    EXPECT_EQ(m->GetStringValue(N::T2Countries), "nz,ch,kr,jp,de,tw,at,nl,sg,fr,be,it,ru,br,cr");
    // A 1 MiB text is refused like an unparsable value, and not copied into the log.
    EXPECT_EQ(m->GetStringValue(N::CrossPromoJSON), "");
    EXPECT_TRUE(FBRemoteLog("Remote config error while parsing CrossPromoJSON, with value: xxx"));
    // Applied to the whole log, so the 1 MiB value cannot slip into some other message than the
    // one matched above.
    for (const auto& line : h.Logs()) EXPECT_LT(line.text.size(), 4096u);
    // The document's key is "IntAdTimes" while the enumerator is InterstitialAdTimes. Renaming one
    // does not rename the other, and the key is what the served document must use.
    EXPECT_EQ(m->GetStringValue(N::InterstitialAdTimes), "3,33");
}

// Unlike a single bad value, a broken document fails the whole attempt, so the report is {false,
// 1} and the defaults remain readable.
TEST_F(FirebaseRemoteAdapterTest, DocumentThatIsNotJsonFailsTheFetchAndKeepsTheDefaults) {
    rickshaw_test::ServeDocument(h, "{ this is not json");
    Start();
    ASSERT_TRUE(PumpUntil(h, [&] { return !rec.reports.empty(); }));
    h.Frame();
    EXPECT_EQ(rec.reports, (std::vector<Report>{{false, 1}}));
    EXPECT_TRUE(FBRemoteLog("Fetch failed for unknown reason"));
    EXPECT_EQ(m->GetLongValue(N::DecInterstImpAfter), 7);
    EXPECT_EQ(m->GetStringValue(N::InterstitialAdTimes), "10,45");
}

TEST_F(FirebaseRemoteAdapterTest, WithoutTheServicesNothingIsFetchedReadAndTheTimerStaysSilent) {
    // Replaces the zero delay from SetUp. One hour lies far beyond the 60 s run below, so the
    // services stay unavailable throughout.
    app_services::App::SetDependencyCheckDelay(std::chrono::hours(1));
    rickshaw_test::ServeDocument(h, R"({"DecInterstImpAfter": "9"})");
    Start();
    auto* adapter = m->adapter();
    // Goes past the 35 s at which the fallback timer reports in other tests. Here it must not,
    // because no attempt has begun.
    h.Advance(60.0, 0.1);
    EXPECT_TRUE(rec.reports.empty());
    EXPECT_EQ(adapter->TryCount(), 0);
    RemoteConfigParameterMap params;
    params.Add(RemoteConfigParameter("DecInterstImpAfter", int64_t{7}, N::DecInterstImpAfter,
                                     RemoteConfigParameterType::Long));
    // Called directly to show that reading without the services leaves the map alone: the 7 put in
    // stays, although the document offers 9.
    adapter->ReadConfig(params);
    EXPECT_EQ(params.Find(N::DecInterstImpAfter)->Value, RemoteValue(int64_t{7}));
}

// Attempt start times (real time since start-up) as the main loop sees the try count change.
struct AttemptWatch {
    // Entry i is the start of attempt i + 1. The time is the moment of the poll, so it is as exact
    // as the polling is frequent; if the count rose by two between polls, both entries would get
    // the same time.
    std::vector<double> starts;
    void Poll(const FirebaseRemoteAdapter& a) {
        while (static_cast<int>(starts.size()) < a.TryCount())
            starts.push_back(engine::Time::realtimeSinceStartupAsDouble());
    }
};

class FirebaseRemoteAdapterServerTest : public FirebaseRemoteAdapterTest {
protected:
    AttemptWatch attempts;
    bool PumpReports(size_t count, double virtualLimit = 200) {
        return PumpUntil(
            h,
            [&] {
                // Polled before the report count is tested, so an attempt is recorded even in the
                // frame that ends the wait. The manager is null until Start has run.
                if (m) attempts.Poll(*m->adapter());
                return rec.reports.size() >= count;
            },
            virtualLimit);
    }
};

TEST_F(FirebaseRemoteAdapterServerTest,
       FirstSuccessfulFetchReportsOnceOnTheMainLoopAfterAWorkerThreadCompletion) {
    LoopbackHttpServer server([](const Request&) { return Answer(200, R"({"RewardAdsTime": "1,5"})"); });
    app_services::RemoteConfig::SetConfigUrl(server.Url());
    Start();
    ASSERT_TRUE(PumpReports(1));
    EXPECT_EQ(rec.reports, (std::vector<Report>{{true, 1}}));
    EXPECT_TRUE(rec.reports[0].onMainThread);
    // The fetch completes on a worker thread while the report is recorded on the main one, so the
    // result must have been handed over in between. The first check rules out an id that was never
    // set.
    const std::thread::id completedOn = m->adapter()->fetchCompleteThread();
    EXPECT_NE(completedOn, std::thread::id());
    EXPECT_NE(completedOn, std::this_thread::get_id());
    EXPECT_EQ(m->GetDoubleValue(N::RewardAdsTime), 1.5);
    // Fifty seconds also exceed the 40 s retry wait, so the single request below shows that no
    // further attempt follows a success.
    h.Advance(50.0, 0.1);  // past the fallback timer: it has nothing to add
    EXPECT_EQ(rec.reports.size(), 1u);
    EXPECT_EQ(server.requests(), 1);
    EXPECT_FALSE(FBRemoteLog("tempory action fired."));
    EXPECT_TRUE(FBRemoteLog("Remote data loaded and ready."));
}

TEST_F(FirebaseRemoteAdapterServerTest, FailedFetchesAreRetriedFortySecondsAfterEachReport) {
    LoopbackHttpServer server([](const Request& r) {
        // Requests 0 and 1 fail and request 2 succeeds, which gives the reports {false, 1},
        // {false, 2} and {true, 3}.
        return r.index < 2 ? Answer(500, "busy") : Answer(200, R"({"incFreqTime": "4"})");
    });
    app_services::RemoteConfig::SetConfigUrl(server.Url());
    Start();
    ASSERT_TRUE(PumpReports(3));
    EXPECT_EQ(rec.reports, (std::vector<Report>{{false, 1}, {false, 2}, {true, 3}}));
    ASSERT_EQ(attempts.starts.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        // Measured from a report to the start of the next attempt, so the time a fetch takes is
        // not included. The upper bound leaves a tenth of a second for noticing the new attempt.
        const double wait = attempts.starts[i + 1] - rec.reports[i].at;
        EXPECT_GE(wait, 40.0) << "after report " << i + 1;
        EXPECT_LT(wait, 40.1) << "after report " << i + 1;
    }
    EXPECT_EQ(m->GetLongValue(N::incFreqTime), 4);
    // Room for two more waits of 40 s, so a retry still running after the success would show up as
    // a fourth request.
    h.Advance(100.0, 0.5);
    EXPECT_EQ(server.requests(), 3);  // done after the success
    EXPECT_EQ(rec.reports.size(), 3u);
}

TEST_F(FirebaseRemoteAdapterServerTest, ServerThrottlingIsLoggedWithItsEndAndRetried) {
    LoopbackHttpServer server(
        [](const Request& r) { return r.index == 0 ? Answer(429, "slow down") : Answer(200, "{}"); });
    app_services::RemoteConfig::SetConfigUrl(server.Url());
    Start();
    ASSERT_TRUE(PumpReports(1));
    // The throttle message may be written a frame after the report, so one more frame runs before
    // the log is searched.
    h.Frame();
    EXPECT_EQ(rec.reports, (std::vector<Report>{{false, 1}}));
    // "Fetch throttled until " and the end in the date-time's default form, MM/dd/yyyy HH:mm:ss.
    bool found = false;
    for (const auto& line : h.Logs()) {
        const std::string prefix = "aaa FBRemote Fetch throttled until ";
        if (line.text.rfind(prefix, 0) != 0) continue;
        const std::string when = line.text.substr(prefix.size());
        // Only the shape is checked, since the time itself varies: ten characters of date, a blank
        // and eight of time make 19, with separators at 2, 5, 10 and 13.
        found = when.size() == 19 && when[2] == '/' && when[5] == '/' && when[10] == ' ' && when[13] == ':';
    }
    EXPECT_TRUE(found);
    // The retry 40 s later is still inside the server's 60 s throttle and is refused without a
    // request; the one after that goes through.
    ASSERT_TRUE(PumpReports(3));
    EXPECT_EQ(rec.reports, (std::vector<Report>{{false, 1}, {false, 2}, {true, 3}}));
    // The refused attempt counts as a try and is reported, but sends nothing: three tries, two
    // requests. The third starts about 80 s after the first failure, when the 60 s are over.
    EXPECT_EQ(server.requests(), 2);
}

// The name becomes the suffix of the generated test, so it must be unique and made of letters and
// digits. The delay is in seconds, from just before Start to the timer's report.
struct FallbackCase {
    const char* name;
    double availableMB;
    double expectedDelay;
};

class FallbackTimerTest : public FirebaseRemoteAdapterServerTest,
                          public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTimerTest, TimerReportsTheDefaultsWhenTheFirstFetchHangs) {
    // The virtual clock runs on while the fetch hangs (as in a window), not waiting for it.
    h.SetWaitForWorkers(false);
    // Set before Start, so that the timer's delay can depend on it. The heap figures are the same
    // in each case, which leaves available memory as the one difference: 90 MB gives 10 s, while
    // 300 and 4000 MB give 35 s.
    android::DeviceProfile profile;
    profile.availableMemoryMB = GetParam().availableMB;
    profile.heapMaxMB = 200;
    profile.heapTotalMB = 100;
    profile.heapFreeMB = 50;
    android::DeviceProfile::Set(profile);
    LoopbackHttpServer server([](const Request&) { return Answer(200, R"({"incFreqTime": "6"})", true); });
    app_services::RemoteConfig::SetConfigUrl(server.Url());
    const double start = engine::Time::realtimeSinceStartupAsDouble();
    Start();
    ASSERT_TRUE(PumpReports(1, 60));
    // The timer's report carries try 1, the attempt still under way, and false, because what can
    // be read at this point are defaults.
    EXPECT_EQ(rec.reports, (std::vector<Report>{{false, 1}}));
    EXPECT_NEAR(rec.reports[0].at - start, GetParam().expectedDelay, 0.1);
    EXPECT_EQ(m->GetLongValue(N::incFreqTime), 2);
    h.Frame();
    EXPECT_TRUE(FBRemoteLog("tempory action fired."));

    // Lets the hanging fetch finish. Its report is {true, 1}, the same try and not a new one, so a
    // listener must be ready for a success after the timer's report; incFreqTime then goes from
    // its default 2 to the served 6.
    server.Release();
    ASSERT_TRUE(PumpReports(2, 60));
    EXPECT_EQ(rec.reports, (std::vector<Report>{{false, 1}, {true, 1}}));
    EXPECT_EQ(m->GetLongValue(N::incFreqTime), 6);
}

// 300 MB is not critical under the catalogue's thresholds (below 100 MB is), whatever the
// advisor's fields held before it read them.
INSTANTIATE_TEST_SUITE_P(MemoryState, FallbackTimerTest,
                         ::testing::Values(FallbackCase{"Plenty", 4000, 35.0},
                                           FallbackCase{"Modest", 300, 35.0},
                                           FallbackCase{"Critical", 90, 10.0}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
