/*
 * Settles tasks by hand through a TaskCompletionSource, or starts from completed ones, and checks
 * the continuations chained on them. A result flows from the source's task into the continuation's
 * argument, and what the continuation returns or throws settles the task that ContinueWith handed
 * back. Continuations report through captured locals, which the tests read only after waiting on
 * the dependent task. The last test puts the same machinery under an app dependency check with a
 * settable delay and result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/app_services/App.h"
#include "platform/app_services/Task.h"
#include "tests/support/Harness.h"

using namespace app_services;

namespace {

// Upper bound for waits that should succeed, so a lost continuation fails the test instead of
// hanging it.
constexpr auto kWait = std::chrono::seconds(10);

TEST(TaskTest, ContinuationsChainResultsOnWorkerThreads) {
    TaskCompletionSource<int> source;
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> onCaller{false};
    Task<std::string> chain = source.task()
                                  .ContinueWith([&](Task<int> t) {
                                      // Once true the flag stays true, whichever continuation set
                                      // it. The second continuation starts only after the first
                                      // has finished, so the separate load and store cannot
                                      // overlap.
                                      onCaller = onCaller || std::this_thread::get_id() == caller;
                                      return t.Result() * 2;
                                  })
                                  .ContinueWith([&](Task<int> t) {
                                      onCaller = onCaller || std::this_thread::get_id() == caller;
                                      return std::to_string(t.Result());
                                  });
    EXPECT_FALSE(chain.IsCompleted());
    // 21 becomes 42 in the first continuation and the string "42" in the second.
    source.SetResult(21);
    ASSERT_TRUE(chain.WaitFor(kWait));
    EXPECT_EQ(chain.Result(), "42");
    EXPECT_FALSE(onCaller) << "a continuation ran on the completing thread";
}

TEST(TaskTest, ContinuationAddedAfterCompletionStillRunsOnAWorker) {
    Task<void> done = MakeCompletedTask();
    ASSERT_TRUE(done.IsCompleted());
    // The task is already complete, so no later SetResult will start this continuation;
    // ContinueWith itself has to get it onto a worker.
    Task<bool> where = done.ContinueWith([](Task<void>) { return TaskScheduler::IsWorkerThread(); });
    ASSERT_TRUE(where.WaitFor(kWait));
    EXPECT_TRUE(where.Result());
}

TEST(TaskTest, FailuresFaultTheTaskAndItsDependents) {
    TaskCompletionSource<int> source;
    std::atomic<bool> continued{false};
    Task<void> after = source.task().ContinueWith([&](Task<int> t) {
        continued = true;
        EXPECT_TRUE(t.IsFaulted());
        t.Result();  // rethrows: faults this continuation's task
    });
    source.SetException(std::make_exception_ptr(std::runtime_error("boom")));
    // TrySetResult reports the refusal by returning false, and the checks below show that the
    // stored exception is still there.
    EXPECT_FALSE(source.TrySetResult(1)) << "a task completes once";
    ASSERT_TRUE(after.WaitFor(kWait));
    EXPECT_TRUE(continued);
    EXPECT_TRUE(source.task().IsFaulted());
    EXPECT_TRUE(source.task().IsCompleted());
    EXPECT_FALSE(source.task().IsCompletedSuccessfully());
    EXPECT_THROW(source.task().Result(), std::runtime_error);
    EXPECT_TRUE(after.IsFaulted());
    EXPECT_THROW(after.Result(), std::runtime_error);
}

// What a continuation holds lives as long as someone can still complete or read its task, and
// a continuation runs even when the caller has let go of every handle.
TEST(TaskTest, ContinuationsHoldTheirTaskOnlyWhileSomeoneElseDoes) {
    auto held = std::make_shared<int>(0);
    // The weak pointer watches without owning. After held.reset() the lambda's copy is the last
    // owner, so expired() tells whether the continuation has been destroyed.
    std::weak_ptr<int> watch = held;
    {
        TaskCompletionSource<void> never;
        // The returned task is dropped at once, which leaves the source as the only handle to
        // either task.
        never.task().ContinueWith([held](Task<void>) {});
        held.reset();
        EXPECT_FALSE(watch.expired());  // the source could still complete the task
    }
    EXPECT_TRUE(watch.expired()) << "a task nobody can complete kept its continuation";

    std::atomic<int> ran{0};
    Task<void> last;
    {
        TaskCompletionSource<int> source;
        // Assigned to a variable outside the block, so the result can be waited for after the
        // source is gone.
        last = source.task().ContinueWith([&](Task<int> t) { ran = t.Result(); });
        source.SetResult(7);
    }
    ASSERT_TRUE(last.WaitFor(kWait));
    EXPECT_EQ(ran.load(), 7);
    // The completed task is a temporary that ends with this statement; the continuation reads the
    // result through its own argument.
    Task<bool> late = MakeCompletedTask(true).ContinueWith([](Task<bool> t) { return t.Result(); });
    ASSERT_TRUE(late.WaitFor(kWait));
    EXPECT_TRUE(late.Result());
}

TEST(TaskTest, AbandonDropsTheContinuationsUnrun) {
    TaskCompletionSource<void> source;
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    std::atomic<bool> ran{false};
    Task<void> after = source.task().ContinueWith([held, &ran](Task<void>) { ran = true; });
    held.reset();
    // The next line checks without waiting, so the continuation must be destroyed before Abandon
    // returns.
    source.Abandon();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(source.task().IsCompleted());
    // Abandoning does not complete the task, so a result can still be set, but nothing is left to
    // run and `after` stays incomplete.
    source.SetResult();
    // This wait is meant to run out and costs its full length, hence 200 ms and not kWait.
    EXPECT_FALSE(after.WaitFor(std::chrono::milliseconds(200)));
    EXPECT_FALSE(ran);
}

TEST(DependencyCheckTest, CompletesOnAWorkerAfterItsDelay) {
    engine::testing::Harness h;
    App::SetDependencyCheckDelay(std::chrono::milliseconds(300));
    // Taken before the check starts, so the measured span cannot come out shorter than the delay.
    auto started = std::chrono::steady_clock::now();
    Task<DependencyStatus> check = App::CheckAndFixDependenciesAsync();
    std::atomic<bool> onWorker{false};
    Task<void> seen =
        check.ContinueWith([&](Task<DependencyStatus>) { onWorker = TaskScheduler::IsWorkerThread(); });
    EXPECT_FALSE(check.IsCompleted());
    // Waits for the continuation and not for `check`, because onWorker is written only once the
    // continuation has run.
    ASSERT_TRUE(seen.WaitFor(kWait));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
    EXPECT_EQ(check.Result(), DependencyStatus::Available);
    // The numbers are pinned as well as the names: Available is 0 and UnavailableOther is 7, so
    // reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(check.Result()), 0);
    EXPECT_TRUE(onWorker);

    App::SetDependencyCheckDelay(std::chrono::seconds(0));
    App::SetDependencyCheckResult(DependencyStatus::UnavailableOther);
    Task<DependencyStatus> failing = App::CheckAndFixDependenciesAsync();
    ASSERT_TRUE(failing.WaitFor(kWait));
    EXPECT_EQ(static_cast<int>(failing.Result()), 7);
}

}  // namespace
