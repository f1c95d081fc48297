/*
 * Checks a dispatcher that runs queued actions on the main thread after a delay in real time, even
 * when the game clock stands still. Tests queue labelled actions, move the harness clock, and
 * compare the order in which the labels were recorded. Entries are examined in queue order once
 * per frame, and a delay starts counting at the first scan that sees the entry. Other threads may
 * queue actions too, but the dispatcher object has to be created on the main thread first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "services/runtime/On0TimeScaleHandler.h"
#include "tests/support/Harness.h"

using Tarnwick::Quality::On0TimeScaleHandler;
using Tarnwick::Quality::TimeScaleHandlerData;

namespace {

// `ran` belongs to the fixture rather than to the engine world, so it still shows after a restart
// what the old world ran.
class On0TimeScaleHandlerTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    std::vector<std::string> ran;
    On0TimeScaleHandler* d = nullptr;

    void SetUp() override {
        d = On0TimeScaleHandler::Instance();
        h.Frame();  // the dispatcher starts; its scans run from the next frame on
    }
    // The label is copied into the action, which may run long after this call. The action also
    // keeps a pointer to the fixture.
    std::function<void()> Note(std::string what) {
        return [this, what] { ran.push_back(what); };
    }
};

TEST_F(On0TimeScaleHandlerTest, InstanceIsOneSurvivingObjectNamedAfterTheClass) {
    EXPECT_EQ(On0TimeScaleHandler::Instance(), d);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gameObject()->name, "On0TimeScaleHandler");
    EXPECT_TRUE(d->gameObject()->scene()->persistent);
    EXPECT_EQ(engine::FindObjectsOfType<On0TimeScaleHandler>().size(), 1u);
}

// With the time scale at 0, the 2-second action must wait at 1.9 seconds and have run by 2.2,
// while the game time does not move.
TEST_F(On0TimeScaleHandlerTest, DelayCountsInRealTimeWhileTheGameClockStands) {
    engine::Time::SetTimeScale(0);
    const float gameTime = engine::Time::time();
    d->Run(2.0f, Note("a"));
    h.Advance(1.9, 0.1);
    EXPECT_TRUE(ran.empty());
    h.Advance(0.3, 0.1);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    EXPECT_EQ(engine::Time::time(), gameTime);
}

TEST_F(On0TimeScaleHandlerTest, ImmediateActionsRunInQueueOrderAtTheNextScan) {
    d->Run(Note("a"));
    d->Run(Note("b"));
    EXPECT_TRUE(ran.empty());
    h.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

TEST_F(On0TimeScaleHandlerTest, ZeroWaitRunsAtTheFirstScan) {
    d->Run(0.0f, Note("a"));
    // A zero wait is stored as -1, so the entry already counts as due when it is first examined.
    EXPECT_EQ(TimeScaleHandlerData(0.0f, {}).remainingTime, -1.0f);
    h.Frame();
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

// The first scan only sets the due time, even though the frame lasts a full second. The action
// runs at the second scan.
TEST_F(On0TimeScaleHandlerTest, DelayedEntryWaitsAtLeastOneFrameHoweverShort) {
    d->Run(0.001f, Note("a"));
    h.Frame(1.0);
    EXPECT_TRUE(ran.empty());
    h.Frame(1.0);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

// The 5-second stall must not use up the 1-second wait. Counted from the first scan, the action is
// still waiting after 0.9 seconds and has run after 1.1.
TEST_F(On0TimeScaleHandlerTest, WaitCountsFromTheFirstScanNotFromTheCall) {
    d->Run(1.0f, Note("a"));
    h.AdvanceRealClock(5.0);  // the main loop stalls before the next scan
    h.Frame(0.01);            // first scan: due at now + 1
    EXPECT_TRUE(ran.empty());
    h.Advance(0.9, 0.1);
    EXPECT_TRUE(ran.empty());
    h.Advance(0.2, 0.1);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
}

TEST_F(On0TimeScaleHandlerTest, LongWaitDoesNotHoldBackLaterEntriesAndWaitingEntriesKeepTheirOrder) {
    d->Run(1.0f, Note("long1"));
    d->Run(Note("now1"));
    d->Run(1.0f, Note("long2"));
    d->Run(Note("now2"));
    d->Run(1.0f, Note("long3"));
    h.Frame(0.1);
    EXPECT_EQ(ran, (std::vector<std::string>{"now1", "now2"}));
    // The long entries are first seen at 0.1 and due at 1.1; this one is seen at 0.2 and due at
    // 0.7. The next scan after that is at 1.2, where all four are due and run in queue order, not
    // by due time.
    d->Run(0.5f, Note("later"));  // queued behind the waiting ones, due at the same scan as they are
    h.Frame(0.1);
    h.Frame(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"now1", "now2", "long1", "long2", "long3", "later"}));
}

// New entries go to the end of the queue, so they run after "second", but the same scan still
// reaches them. Only the one with a real delay is left for later.
TEST_F(On0TimeScaleHandlerTest, ActionsQueuedByARunningActionAreExaminedInTheSameScan) {
    d->Run([&] {
        ran.push_back("outer");
        d->Run(Note("inner-now"));
        d->Run(0.5f, Note("inner-later"));
        d->Run(0.0f, Note("inner-zero"));
    });
    d->Run(Note("second"));
    h.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "second", "inner-now", "inner-zero"}));
    h.Advance(0.6);
    EXPECT_EQ(ran.back(), "inner-later");
    EXPECT_EQ(d->pendingCount(), 0u);
}

// An exception must stay within its own entry: the ones behind it still run in the same scan.
TEST_F(On0TimeScaleHandlerTest, FailingActionIsLoggedAndTheRestOfTheScanRuns) {
    d->Run(Note("before"));
    d->Run([] { throw std::runtime_error("boom"); });
    d->Run(TimeScaleHandlerData());  // an entry without an action is simply removed
    d->Run(Note("after"));
    // The second frame shows that the failed entry is gone and the others do not run twice.
    h.Frame();
    h.Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(h.HasLog("boom", engine::LogLevel::Error));
    EXPECT_EQ(d->pendingCount(), 0u);
}

// The scene creates a second dispatcher on loading. It has to remove itself without touching the
// first one's queue, which still holds a 3-second entry.
TEST_F(On0TimeScaleHandlerTest, DuplicateFromALaterSceneRemovesItselfAndTheFirstKeepsItsQueue) {
    h.SetBuildList(
        {{"Menu", [](engine::Scene&) {
              engine::SceneObject::Create("On0TimeScaleHandler")->AddComponent<On0TimeScaleHandler>();
          }}});
    d->Run(3.0f, Note("queued-before"));
    // This scan starts the 3-second wait before the scene changes.
    h.Frame();
    h.LoadScene("Menu");
    h.Frame();
    auto all = engine::FindObjectsOfType<On0TimeScaleHandler>(true);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], d);
    EXPECT_EQ(On0TimeScaleHandler::Instance(), d);
    d->Run(Note("queued-after"));
    h.Advance(3.5);
    EXPECT_EQ(ran, (std::vector<std::string>{"queued-after", "queued-before"}));
}

TEST_F(On0TimeScaleHandlerTest, InstanceFromAnotherThreadGivesTheRegisteredDispatcherWithoutCreatingOne) {
    On0TimeScaleHandler* seen = nullptr;
    // The join makes the result visible here and ensures the lookup is over before it is checked.
    std::thread([&] { seen = On0TimeScaleHandler::Instance(); }).join();
    EXPECT_EQ(seen, d);

    h.Restart();  // a fresh world has none yet
    // From a worker thread the lookup gives null instead of creating an object, so nothing may
    // appear in the new world.
    std::thread([&] { seen = On0TimeScaleHandler::Instance(); }).join();
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(engine::FindObjectOfType<On0TimeScaleHandler>(), nullptr);
}

TEST_F(On0TimeScaleHandlerTest, EntriesQueuedBeforeAFreshWorldDoNotLeakIntoIt) {
    d->Run(Note("old-world"));
    h.Restart();
    // Creates the new world's dispatcher. The first frame starts it and the second scans, so an
    // entry left over from the old world would have run by then.
    On0TimeScaleHandler::Instance();
    h.Frame();
    h.Frame();
    EXPECT_TRUE(ran.empty());
}

// Eight threads queue 800000 actions in total while frames run. Order is promised within a thread,
// not between threads.
TEST_F(On0TimeScaleHandlerTest, ManyThreadsQueueingWhileFramesRunLoseNothingAndKeepEachThreadsOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 100000;
    std::vector<std::vector<int>> seen(kThreads);
    for (auto& s : seen) s.reserve(kPerThread);
    std::atomic<int> offMain{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                On0TimeScaleHandler::Run([&, t, i] {
                    if (!engine::MainThread::IsMainThread()) offMain.fetch_add(1);
                    // A plain vector is enough because the actions are expected to run on the main
                    // thread alone; the atomic counter above reports any that do not.
                    seen[t].push_back(i);
                });
            // Raised only after the thread's last Run. Once all eight have done so, an empty queue
            // means that nothing more can arrive, which is why the loop below tests this count
            // first.
            finished.fetch_add(1);
        });
    // The main loop keeps running frames while the producers queue.
    while (finished.load() < kThreads || d->pendingCount() > 0) h.Frame(0.001);
    for (auto& th : threads) th.join();
    EXPECT_EQ(offMain.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
        // Each thread queued its numbers upwards from 0, so a lost, doubled or swapped entry shows
        // up as a wrong value at its position.
        for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

}  // namespace
