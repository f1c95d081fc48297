/*
 * Checks which thread runs ad callbacks and when they run relative to the harness frames.
 * Callbacks go to the sandbox's worker by default, and to the main loop after a call to
 * SetRaiseAdEventsOnMainThread or through the config. Tests record the thread id inside a callback
 * and compare it after the frame. The last test covers the timing and the content of the
 * initialisation answer.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/engine/MainThread.h"
#include "tests/platform/primary_ads/SandboxFixture.h"

namespace primary_ads::test {
namespace {

class SandboxThreadTest : public SandboxTest {
protected:
    // Taken when the fixture is built, on the same thread that runs the test body and its frames.
    std::thread::id main = std::this_thread::get_id();

    // The thread that ran the load callback of one interstitial request.
    std::thread::id LoadCallbackThread() {
        // A default id stands for no thread, so a callback that never ran cannot pass for one that
        // ran on either thread.
        std::thread::id seen;
        InterstitialAd::Load("u", AdRequest{}, [&](auto, auto) { seen = std::this_thread::get_id(); });
        h.Frame();
        return seen;
    }
};

TEST_F(SandboxThreadTest, EventsRunOnTheWorkerUntilMainLoopEventsAreAskedFor) {
    Configure(R"({"units": {"default": {"latency": 0}}})");
    std::thread::id first = LoadCallbackThread();
    // Shows that the callback ran at all; without this, the comparison with `main` would also pass
    // for an unset id.
    EXPECT_NE(first, std::thread::id());
    EXPECT_NE(first, main);
    EXPECT_EQ(first, Sandbox::Get().workerThreadId());
    EXPECT_FALSE(MobileAds::RaiseAdEventsOnMainThread());

    MobileAds::SetRaiseAdEventsOnMainThread(true);
    EXPECT_TRUE(MobileAds::RaiseAdEventsOnMainThread());
    EXPECT_EQ(LoadCallbackThread(), main);
}

TEST_F(SandboxThreadTest, TheSwitchAppliesToEventsOfAdsLoadedBeforeIt) {
    Configure(R"({"units": {"default": {"latency": 0}}, "viewer": {"enabled": false}})");
    auto ad = LoadNow(h, AdFormat::Interstitial, "u");
    ASSERT_NE(ad, nullptr);
    std::thread::id opened, closed;
    ad->OnAdFullScreenContentOpened.Add([&] { opened = std::this_thread::get_id(); });
    ad->OnAdFullScreenContentClosed.Add([&] { closed = std::this_thread::get_id(); });
    ShowAd(*ad);
    h.Frame();
    EXPECT_EQ(opened, Sandbox::Get().workerThreadId());

    // Switched after the handlers were added and the ad was shown, so the thread is chosen when an
    // event is raised, not when its handler is registered.
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    Sandbox::Get().FullScreenOverlay()->Close();
    h.Frame();
    EXPECT_EQ(closed, main);
}

TEST_F(SandboxThreadTest, ConfigCanKeepEveryEventOnTheMainLoop) {
    Configure(R"({"eventsOnWorkerThread": false, "units": {"default": {"latency": 0}}})");
    EXPECT_EQ(LoadCallbackThread(), main);
}

TEST_F(SandboxThreadTest, WorkerEventsHaveRunWhenTheFrameEnds) {
    // A handler's hand-over to the main loop is drained at the start of the next frame.
    Configure(R"({"units": {"default": {"latency": 0}}})");
    bool onMain = false;
    InterstitialAd::Load("u", AdRequest{}, [&](auto, auto) {
        engine::MainThread::Post([&] { onMain = engine::MainThread::IsMainThread(); });
    });
    h.Frame();
    EXPECT_FALSE(onMain);
    h.Frame();
    // A post made during the second frame would wait for a third, so true here shows that the
    // worker callback had finished within the first.
    EXPECT_TRUE(onMain);
}

TEST_F(SandboxThreadTest, InitialisationHandsOverTheConfiguredAdapterMap) {
    // An adapter is given either as a bare state or as an object with details. The 7 is only
    // reported back and delays nothing: the answer is due at 0.5 s, between the checks at 0.45 s
    // and 0.55 s.
    Configure(R"({"initialization": {"latency": 0.5, "adapters": {
                   "first": "ready",
                   "second": {"state": "notReady", "description": "no key", "latency": 7}}}})");
    std::optional<InitializationStatus> status;
    int calls = 0;
    MobileAds::Initialize([&](InitializationStatus s) {
        status = s;
        ++calls;
    });
    MobileAds::Initialize([&](InitializationStatus) { ++calls; });  // joins the running initialisation
    h.Advance(0.45);
    EXPECT_FALSE(status.has_value());
    h.Advance(0.1);
    ASSERT_TRUE(status.has_value());
    // Both callers get their answer from the one initialisation.
    EXPECT_EQ(calls, 2);
    const auto& map = status->getAdapterStatusMap();
    // Stops the test on a wrong size before the lookups below, since at() throws for a missing
    // key.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("first").InitializationState, AdapterState::Ready);
    EXPECT_EQ(map.at("second").InitializationState, AdapterState::NotReady);
    EXPECT_EQ(map.at("second").Description, "no key");
    EXPECT_EQ(map.at("second").Latency, 7);

    // Once initialised, a further call completes in the next frame.
    MobileAds::Initialize([&](InitializationStatus) { ++calls; });
    h.Frame();
    EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace primary_ads::test
