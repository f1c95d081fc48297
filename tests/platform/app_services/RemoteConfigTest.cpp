/*
 * Drives the remote-config client over real HTTP against a loopback server whose answer each test
 * can swap between fetches. A fetch only stores the document; its values replace the defaults once
 * ActivateAsync has run, and many tests check both sides of that step. The client is a shared
 * instance, and SetUp points it at the fixture's server before each test. Throttling and cache age
 * are tested by advancing the harness's clock, so minutes pass without waiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/app_services.h"
#include "platform/app_services/ConfigDownload.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace app_services;
using engine::testing::LoopbackHttpServer;
using engine::testing::RefusingPort;

namespace {

// An upper limit for a hung task, not a delay: WaitFor returns as soon as the task is done.
constexpr auto kWait = std::chrono::seconds(20);

// Member order matters: the server's handler uses mutex_ and response_, so they are declared
// before server_ and outlive it on destruction. The harness comes first and goes last.
class RemoteConfigTest : public ::testing::Test {
protected:
    // Serves `document` with `status` until changed.
    void Serve(int status, std::string document, std::string header = "", std::string value = "") {
        std::lock_guard lock(mutex_);
        // Starts from an empty route, so a header from an earlier call, such as Retry-After, does
        // not stick to the next answer.
        response_ = {};
        response_.status = status;
        response_.body = std::move(document);
        if (!header.empty()) response_.headers.emplace_back(std::move(header), std::move(value));
    }

    // The default of zero treats an earlier fetch as stale at once, so the server is asked unless
    // the client is throttled. The returned task may have failed; it is up to the caller to check.
    Task<void> FetchNow(std::chrono::duration<double> cacheExpiration = std::chrono::seconds(0)) {
        Task<void> fetch = config().FetchAsync(cacheExpiration);
        EXPECT_TRUE(fetch.WaitFor(kWait));
        return fetch;
    }

    RemoteConfig& config() { return RemoteConfig::DefaultInstance(); }

    engine::testing::Harness h;
    std::mutex mutex_;
    LoopbackHttpServer::Route response_{.body = "{}"};
    LoopbackHttpServer server_{[this](const LoopbackHttpServer::Request& request) {
        // Answered before the lock, as it doesn't depend on the route the test has set.
        if (request.path == "/moved")
            return LoopbackHttpServer::Route{.status = 301, .headers = {{"Location", "/remote-config.json"}}};
        std::lock_guard lock(mutex_);
        return response_;
    }};

    void SetUp() override { RemoteConfig::SetConfigUrl(server_.Url()); }
};

TEST_F(RemoteConfigTest, FetchedValuesAreVisibleAfterActivationAndDefaultsFillTheRest) {
    config().SetDefaultsAsync({{"IntAdTimes", "10,45"},
                               {"DecInterstImpAfter", int64_t{7}},
                               {"RewardAdsTime", 2.0},
                               {"ShowMiniGame", false}});
    Serve(200,
          R"({"IntAdTimes": "20,60", "DecInterstImpAfter": 9, "ShowMiniGame": true, "nested": {"a": 1}})");

    Task<void> fetch = FetchNow();
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
    ConfigInfo info = config().Info();
    EXPECT_EQ(info.LastFetchStatus(), LastFetchStatus::Success);
    EXPECT_FALSE(info.FetchTime().IsUnset());
    EXPECT_TRUE(h.HasLog("skipped 'nested'", engine::LogLevel::Warning));

    // Fetched but not yet active: the defaults still answer.
    EXPECT_EQ(config().GetValue("IntAdTimes").StringValue(), "10,45");
    EXPECT_EQ(config().GetValue("IntAdTimes").Source(), ValueSource::DefaultValue);

    Task<bool> activate = config().ActivateAsync();
    ASSERT_TRUE(activate.WaitFor(kWait));
    // True means that new values took effect; a second activation without a fetch in between gives
    // false.
    EXPECT_TRUE(activate.Result());

    EXPECT_EQ(config().GetValue("IntAdTimes").StringValue(), "20,60");
    EXPECT_EQ(config().GetValue("IntAdTimes").Source(), ValueSource::RemoteValue);
    EXPECT_EQ(config().GetValue("DecInterstImpAfter").LongValue(), 9);
    EXPECT_TRUE(config().GetValue("ShowMiniGame").BooleanValue());
    EXPECT_EQ(config().GetValue("RewardAdsTime").Source(), ValueSource::DefaultValue);
    EXPECT_DOUBLE_EQ(config().GetValue("RewardAdsTime").DoubleValue(), 2.0);
    // The skipped key has no default either, so it is answered like an unknown one: StaticValue,
    // which reads as zero or false.
    EXPECT_EQ(config().GetValue("nested").Source(), ValueSource::StaticValue);
    ConfigValue none = config().GetValue("NoSuchKey");
    EXPECT_EQ(none.Source(), ValueSource::StaticValue);
    EXPECT_EQ(none.LongValue(), 0);
    EXPECT_FALSE(none.BooleanValue());

    // Nothing new to activate.
    EXPECT_FALSE(config().ActivateAsync().Result());
}

TEST_F(RemoteConfigTest, FailedFetchesReportErrorAndKeepTheActiveValues) {
    // Puts a known value in force, which each failure below must leave alone.
    Serve(200, R"({"IntAdTimes": "20,60"})");
    FetchNow();
    config().ActivateAsync().Wait();

    struct Case {
        const char* name;
        std::string url;
        int status;
        std::string body;
    };
    RefusingPort refusing;
    // The 500 answer carries a valid document, so taking its body despite the status would show as
    // "1,1". One fetch before and seven here stay below the twelve allowed per window, so the
    // reason is Error and not Throttled.
    const Case cases[] = {
        {"server error", server_.Url(), 500, R"({"IntAdTimes": "1,1"})"},
        {"not found", server_.Url(), 404, "{}"},
        {"not an object", server_.Url(), 200, R"(["IntAdTimes"])"},
        {"not JSON", server_.Url(), 200, "IntAdTimes=1"},
        {"refused", "http://127.0.0.1:" + std::to_string(refusing.port()) + "/x", 200, "{}"},
        {"missing file", "file://" + h.dataDir() + "/none.json", 200, "{}"},
        {"unsupported scheme", "ftp://127.0.0.1/config.json", 200, "{}"},
    };
    for (const Case& c : cases) {
        RemoteConfig::SetConfigUrl(c.url);
        Serve(c.status, c.body);
        Task<void> fetch = FetchNow();
        EXPECT_TRUE(fetch.IsFaulted()) << c.name;
        // The failure is stored in the task and thrown when its result is asked for.
        EXPECT_THROW(fetch.Result(), FetchError) << c.name;
        ConfigInfo info = config().Info();
        EXPECT_EQ(info.LastFetchStatus(), LastFetchStatus::Failure) << c.name;
        EXPECT_EQ(info.LastFetchFailureReason(), FetchFailureReason::Error) << c.name;
        // A failed fetch leaves nothing waiting to be activated.
        EXPECT_FALSE(config().ActivateAsync().Result()) << c.name;
        EXPECT_EQ(config().GetValue("IntAdTimes").StringValue(), "20,60") << c.name;
    }
}

TEST_F(RemoteConfigTest, ThirteenthFetchInTenMinutesIsThrottledUntilTheFirstLeavesTheWindow) {
    Serve(200, R"({"k": "v"})");
    for (int i = 0; i < RemoteConfig::kMaxFetchesPerWindow; ++i) {
        EXPECT_TRUE(FetchNow().IsCompletedSuccessfully()) << "fetch " << i + 1;
        h.AdvanceRealClock(10);  // first fetch at 0 s, twelfth at 110 s
    }
    EXPECT_EQ(server_.requests(), 12);

    // Taken before the fetch, so the time it needs adds slightly to the difference below; the 5 s
    // tolerance covers that.
    auto before = std::chrono::system_clock::now();
    Task<void> throttled = FetchNow();  // at 120 s
    EXPECT_TRUE(throttled.IsFaulted());
    EXPECT_EQ(server_.requests(), 12) << "a throttled fetch does not reach the server";
    ConfigInfo info = config().Info();
    EXPECT_EQ(info.LastFetchStatus(), LastFetchStatus::Failure);
    EXPECT_EQ(info.LastFetchFailureReason(), FetchFailureReason::Throttled);
    // The first fetch was at 0 s and leaves the 600 s window at 600, which is when the next one is
    // allowed.
    EXPECT_DOUBLE_EQ(info.ThrottledEndRealtime(), 600.0);
    // 480 s of real time from now, on the wall clock.
    auto ahead = std::chrono::duration<double>(info.ThrottledEndTime().time() - before).count();
    EXPECT_NEAR(ahead, 480.0, 5.0);
    EXPECT_TRUE(h.HasLog("Remote config fetch throttled until " + info.ThrottledEndTime().ToString()));

    h.AdvanceRealClock(479);  // 599 s: still within the window of the first fetch
    EXPECT_TRUE(FetchNow().IsFaulted());
    // Now at 600.5 s. The eleven fetches from 10 s to 110 s still count and this makes twelve; had
    // the two throttled attempts counted as well, it would be refused.
    h.AdvanceRealClock(1.5);
    EXPECT_TRUE(FetchNow().IsCompletedSuccessfully());
    EXPECT_EQ(server_.requests(), 13);
}

TEST_F(RemoteConfigTest, ServerThrottleFollowsRetryAfter) {
    Serve(429, "{}", "Retry-After", "120");
    EXPECT_TRUE(FetchNow().IsFaulted());
    ConfigInfo info = config().Info();
    EXPECT_EQ(info.LastFetchFailureReason(), FetchFailureReason::Throttled);
    // Received at 0 s with a delay of 120 s, so the server's figure sets the end rather than the
    // client's own window.
    EXPECT_DOUBLE_EQ(info.ThrottledEndRealtime(), 120.0);
    // The server would answer well now, but the client must hold back by itself, so the request
    // count stays at 1.
    Serve(200, "{}");
    EXPECT_TRUE(FetchNow().IsFaulted());
    EXPECT_EQ(server_.requests(), 1);
    h.AdvanceRealClock(121);
    EXPECT_TRUE(FetchNow().IsCompletedSuccessfully());
}

TEST_F(RemoteConfigTest, CacheExpirationSkipsTheServerWhileTheLastFetchIsFresh) {
    Serve(200, R"({"k": "v"})");
    FetchNow();
    h.AdvanceRealClock(30);
    // The last fetch is 30 s old, well within the hour, so the task succeeds without a request.
    EXPECT_TRUE(FetchNow(std::chrono::hours(1)).IsCompletedSuccessfully());
    EXPECT_EQ(server_.requests(), 1);
    FetchNow(std::chrono::seconds(0));
    EXPECT_EQ(server_.requests(), 2);
}

TEST_F(RemoteConfigTest, OversizedAnswersAndRedirectsOffTheWebAreRefused) {
    // The wrapper adds 9 characters to a value that already fills the limit, so the body is just
    // over it.
    Serve(200, "{\"k\": \"" + std::string(ConfigDownload::kMaxBodyBytes, 'x') + "\"}");
    EXPECT_TRUE(FetchNow().IsFaulted());
    EXPECT_EQ(config().Info().LastFetchFailureReason(), FetchFailureReason::Error);

    // Redirects within the web are followed.
    Serve(200, R"({"k": "moved"})");
    RemoteConfig::SetConfigUrl(server_.Url("/moved"));
    EXPECT_TRUE(config().FetchAndActivateAsync().Result());
    EXPECT_EQ(config().GetValue("k").StringValue(), "moved");

    std::string local = h.dataDir() + "/secret.json";
    // The file is a valid document, so following the redirect would succeed and show its value.
    // The refusal must therefore come from the change of scheme from http to file.
    std::ofstream(local) << R"({"k": "from a local file"})";
    RemoteConfig::SetConfigUrl(server_.Url());
    Serve(302, "", "Location", "file://" + local);
    EXPECT_TRUE(FetchNow().IsFaulted());
    config().ActivateAsync().Wait();
    EXPECT_NE(config().GetValue("k").StringValue(), "from a local file");
}

TEST_F(RemoteConfigTest, LocalFilesAndTheShippedDocumentAreFetched) {
    std::string path = h.dataDir() + "/remote config.json";
    std::ofstream(path) << R"({"DecInterstImpAfter": "3", "ExtraIntersti": 0, "Flag": true})";
    // The space in the file name is written as %20 and has to be decoded before the file is
    // opened.
    RemoteConfig::SetConfigUrl("file://" + h.dataDir() + "/remote%20config.json");
    EXPECT_TRUE(config().FetchAndActivateAsync().Result());
    // The document holds the string "3"; conversion happens when the value is read, so text and
    // number serve alike.
    EXPECT_EQ(config().GetValue("DecInterstImpAfter").LongValue(), 3);
    EXPECT_EQ(config().GetValue("ExtraIntersti").StringValue(), "0");
    EXPECT_EQ(config().GetValue("Flag").StringValue(), "true");

    RemoteConfig::SetConfigUrl("");  // back to the shipped config/remote-config.json
    EXPECT_TRUE(config().FetchAndActivateAsync().Result());
    // These strings are those of the shipped document, so a change to them there needs the same
    // change here.
    EXPECT_EQ(config().GetValue("IntAdTimes").StringValue(), "45,45");
    EXPECT_EQ(config().GetValue("MemAdvisorMB").StringValue(), "0.1,100,0.12,150");
    EXPECT_EQ(config().GetValue("DecInterstImpAfter").Source(), ValueSource::RemoteValue);
}

TEST_F(RemoteConfigTest, ContinuationsRunOnAWorkerThread) {
    Serve(200, R"({"k": "v"})");
    const auto mainThread = std::this_thread::get_id();
    // Written by the continuations and read only after the chain is complete, so they need no
    // lock.
    std::thread::id fetchThread, activateThread;
    Task<bool> chain = config()
                           .FetchAsync(std::chrono::seconds(0))
                           .ContinueWith([&](Task<void> fetch) {
                               fetchThread = std::this_thread::get_id();
                               return fetch.IsCompletedSuccessfully();
                           })
                           .ContinueWith([&](Task<bool> fetched) {
                               activateThread = std::this_thread::get_id();
                               // Waits for the activation from inside a continuation, which must
                               // not deadlock the worker. A true result also proves that both
                               // steps ran; otherwise the ids, unset by default, would differ from
                               // the main thread's anyway.
                               return fetched.Result() && config().ActivateAsync().Result();
                           });
    ASSERT_TRUE(chain.WaitFor(kWait));
    EXPECT_TRUE(chain.Result());
    EXPECT_NE(fetchThread, mainThread);
    EXPECT_NE(activateThread, mainThread);
    EXPECT_EQ(config().GetValue("k").StringValue(), "v");
}

}  // namespace
