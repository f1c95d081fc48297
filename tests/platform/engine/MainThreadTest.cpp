// Other threads asking about the main loop while worlds are torn down and replaced.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/engine.h"
#include "tests/support/Harness.h"

namespace {

// A worker asks as the services' continuations do (and posts as they do) while the main thread
// replaces the world again and again: it must never take itself for the main loop, whatever
// memory a freed world leaves behind.
TEST(MainThreadTest, WorkersAskingWhileWorldsComeAndGoAreNeverTheMainThread) {
    engine::testing::Harness h;
    std::atomic<bool> stop{false};
    std::atomic<int> asked{0}, mistaken{0};
    std::thread worker([&] {
        while (!stop.load()) {
            if (engine::MainThread::IsMainThread()) mistaken.fetch_add(1);
            engine::MainThread::Post([] {});
            asked.fetch_add(1);
        }
    });
    for (int i = 0; i < 50 || asked.load() < 1000; ++i) {
        h.Restart();
        EXPECT_TRUE(engine::MainThread::IsMainThread());
    }
    stop = true;
    worker.join();
    EXPECT_EQ(mistaken.load(), 0);
}

// A world may be made on one thread and run on another; the one that runs it is the main loop.
TEST(MainThreadTest, TheThreadMarkedAsMainIsTheOneThatRunsTheWorld) {
    engine::testing::Harness h;
    bool markedIsMain = false;
    std::thread runner([&] {
        engine::MainThread::MarkCurrentAsMain();
        markedIsMain = engine::MainThread::IsMainThread();
    });
    runner.join();
    EXPECT_TRUE(markedIsMain);
    EXPECT_FALSE(engine::MainThread::IsMainThread());
    engine::MainThread::MarkCurrentAsMain();
    EXPECT_TRUE(engine::MainThread::IsMainThread());
}

}  // namespace
