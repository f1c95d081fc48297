// The virtual-clock loops wait for work on other threads, each request within its own budget:
// a request that never ends holds them for its budget once, not at every frame.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/engine/WebRequest.h"
#include "platform/engine/WorkerRequests.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackHttpServer.h"

using engine::WorkerRequests;
using namespace std::chrono_literals;

namespace {

double SecondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(WorkerRequestsTest, EachRequestHoldsTheWaitForItsBudgetOnceInAll) {
    struct Case {
        const char* name;
        std::vector<WorkerRequests::Budget> budgets;
        double firstWait;  // the longest budget: waiting is charged to every request at once
    } cases[] = {
        {"one", {200ms}, 0.2},
        {"two at once", {200ms, 300ms}, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<WorkerRequests::Token> held;
        for (auto b : c.budgets) held.emplace_back(b);
        EXPECT_NEAR(SecondsOf(&WorkerRequests::WaitWhilePending), c.firstWait, 0.1);
        EXPECT_LT(SecondsOf(&WorkerRequests::WaitWhilePending), 0.05);  // spent: frames run on
        EXPECT_EQ(WorkerRequests::pending(), c.budgets.size());         // still pending
    }
    EXPECT_EQ(WorkerRequests::pending(), 0u);
}

TEST(WorkerRequestsTest, AnAnswerEndsTheWaitAtOnceAndCopiesAreTheSameRequest) {
    std::optional<WorkerRequests::Token> token(std::in_place, 10s);
    std::thread worker;
    {
        std::function<void()> work = [copy = *token] {};  // the request travels with its work
        EXPECT_EQ(WorkerRequests::pending(), 1u);
        worker = std::thread([&] {
            std::this_thread::sleep_for(100ms);
            work = nullptr;
            token.reset();
        });
        EXPECT_NEAR(SecondsOf(&WorkerRequests::WaitWhilePending), 0.1, 0.08);
    }
    worker.join();
    EXPECT_EQ(WorkerRequests::pending(), 0u);
}

// The harness's frames wait as --fast does: an answer that takes the server 300 ms of wall
// time is there after the first frame, however many frames the machine could run meanwhile.
TEST(WorkerRequestsTest, HarnessFramesWaitForAnswersSoTheyArriveAtTheSameFrame) {
    engine::testing::Harness h;
    engine::testing::LoopbackHttpServer server;
    server.Add("/slow",
               {.body = "late", .mode = engine::testing::LoopbackHttpServer::Mode::Delayed, .delayMs = 300});
    auto r = engine::WebRequest::Get(server.Url("/slow"));
    h.Frame();  // waits for the transfer, then runs the answer it posted
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->text(), "late");
}

}  // namespace
