/*
 * Checks how events keep, raise and drop their subscribers: removal by equal delegate, changes
 * from several threads, one-shot raises and empty subscriptions. Listeners add up or record the
 * values they hear, so the totals tell which raises reached them. UIEvent is held to the same rule
 * for empty subscriptions as Event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/ui/UIEvent.h"

using engine::Delegate;
using engine::Event;

namespace {

struct Listener {
    int calls = 0;
    // Adds the value instead of counting calls, so the sum shows which raises arrived.
    void OnIt(int v) { calls += v; }
};

TEST(EventTest, MemberDelegatesCompareEqualSoRemoveWorks) {
    Event<void(int)> e;
    Listener a, b;
    e.Add({&a, &Listener::OnIt});
    e.Add({&b, &Listener::OnIt});
    e.Invoke(2);
    // This delegate is a new temporary, so removal has to match on object and method. Afterwards a
    // keeps 2 while b reaches 2 + 3 = 5.
    e.Remove({&a, &Listener::OnIt});
    e.Invoke(3);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 5);
    EXPECT_EQ(e.count(), 1u);
}

TEST(EventTest, ConcurrentAddAndRemoveLoseNothing) {
    Event<void(int)> e;
    // Sized once up front because delegates hold the listeners' addresses, which growth would
    // move. Each thread has its own slice: thread 3 with i = 5 uses index 605.
    std::vector<Listener> listeners(8 * 200);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) e.Add({&listeners[t * 200 + i], &Listener::OnIt});
            for (int i = 0; i < 100; ++i) e.Remove({&listeners[t * 200 + i], &Listener::OnIt});
        });
    for (auto& th : threads) th.join();
    // Each of the 8 threads adds 200 and removes its first 100, which leaves 800.
    EXPECT_EQ(e.count(), 8u * 100u);
}

}  // namespace

namespace {

TEST(EventTest, InvokeAndClearRaisesOnceAndKeepsASubscriptionMadeDuringTheRaise) {
    Event<void(bool)> e;
    std::vector<bool> heard;
    Delegate<void(bool)> again([&](bool v) { heard.push_back(v); });
    Delegate<void(bool)> first([&](bool v) {
        heard.push_back(v);
        e.Add(again);  // subscribes for the next raise from inside this one
    });
    e.Add(first);
    e.InvokeAndClear(true);
    // A single entry shows that the delegate added during the raise was not called by that same
    // raise.
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(e.count(), 1u);
    e.InvokeAndClear(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(e.empty());
    e.InvokeAndClear(true);  // nobody left
    EXPECT_EQ(heard.size(), 2u);
}

}  // namespace

namespace {

// An empty subscription (a default delegate, a null function, an empty std::function) must
// not make every later raise throw and skip the listeners after it.
TEST(EventTest, EmptyDelegatesAreIgnored) {
    Event<void(int)> e;
    engine::UIEvent<void(int)> ui;
    void (*none)(int) = nullptr;
    e.Add({});
    e.Add(none);
    e.Add(std::function<void(int)>());
    ui.AddListener({});
    ui.AddListener(std::function<void(int)>());
    int heard = 0;
    e.Add([&](int v) { heard += v; });
    ui.AddListener([&](int v) { heard += v; });
    EXPECT_NO_THROW(e.Invoke(1));
    EXPECT_NO_THROW(e.InvokeAndClear(10));
    EXPECT_NO_THROW(ui.Invoke(100));
    // 1 + 10 + 100: each raise has its own decimal digit, so a missing or doubled call can be read
    // off the sum.
    EXPECT_EQ(heard, 111);
    EXPECT_EQ(ui.listenerCount(), 1);
}

}  // namespace
