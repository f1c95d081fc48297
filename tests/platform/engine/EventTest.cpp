/*
 * Subscribes member functions, free functions and lambdas to events and checks who hears which
 * raise. A Delegate carries the identity that Remove compares; an Event holds the subscriptions
 * and raises them with Invoke, which keeps them, or InvokeAndClear, which drops them. Values
 * gathered in captured locals show who ran and in what order, and count() shows who is still
 * subscribed. Captured log lines show what becomes of an exception thrown by a listener.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/UIEvent.h"

using engine::Delegate;
using engine::Event;

namespace {

struct Listener {
    int calls = 0;
    // Adds up the raised values instead of counting calls, so the total tells which raises
    // arrived: 5 means both 2 and 3.
    void OnIt(int v) { calls += v; }
};

TEST(EventTest, MemberDelegatesCompareEqualSoRemoveWorks) {
    Event<void(int)> e;
    Listener a, b;
    e.Add({&a, &Listener::OnIt});
    e.Add({&b, &Listener::OnIt});
    e.Invoke(2);
    // This delegate is built anew, so it can match the added one only by object and member
    // function.
    e.Remove({&a, &Listener::OnIt});
    e.Invoke(3);
    EXPECT_EQ(a.calls, 2);
    EXPECT_EQ(b.calls, 5);
    EXPECT_EQ(e.count(), 1u);
}

TEST(EventTest, ConcurrentAddAndRemoveLoseNothing) {
    Event<void(int)> e;
    // Sized once and never grown, because the delegates keep the addresses of its elements. Each
    // thread works on its own slice, for example 600 to 799 for t = 3.
    std::vector<Listener> listeners(8 * 200);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) e.Add({&listeners[t * 200 + i], &Listener::OnIt});
            // Each thread takes back the first 100 of its own 200, so 8 times 100 of the 1600 must
            // remain; a lost Add or Remove would shift the count.
            for (int i = 0; i < 100; ++i) e.Remove({&listeners[t * 200 + i], &Listener::OnIt});
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(e.count(), 8u * 100u);
}

}  // namespace

namespace {

TEST(EventTest, InvokeAndClearRaisesOnceAndKeepsASubscriptionMadeDuringTheRaise) {
    Event<void(bool)> e;
    std::vector<bool> heard;
    // Declared before `first`, whose lambda captures it by reference.
    Delegate<void(bool)> again([&](bool v) { heard.push_back(v); });
    Delegate<void(bool)> first([&](bool v) {
        heard.push_back(v);
        e.Add(again);  // subscribes for the next raise from inside this one
    });
    e.Add(first);
    // `again` joins during this raise: it must not hear it, so `heard` has one entry, and it must
    // survive the clearing, so one subscription is left.
    e.InvokeAndClear(true);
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
    // Each raise has its own decimal digit, 1 + 10 + 100, so a missed or doubled call would show
    // in the sum.
    EXPECT_EQ(heard, 111);
    EXPECT_EQ(ui.listenerCount(), 1);
}

}  // namespace

namespace {

void Heard(int v) {
    (void)v;
}

TEST(EventTest, DelegatesAreEqualOnlyWhenTheSameSubscription) {
    Listener a, b;
    auto one = [](int) {};
    const Delegate<void(int)> lambda(one);
    const Delegate<void(int)> otherType([](int) {});  // the first of its type, as `lambda` is
    // A lambda cannot be compared by content, so identity comes from making the delegate: a copy
    // stays equal to its original, while a second delegate from the same lambda is another
    // subscription.
    const Delegate<void(int)> sameType(one);
    struct Row {
        const char* name;
        Delegate<void(int)> x, y;
        bool equal;
    };
    const Row rows[] = {
        {"a lambda delegate and its copy", lambda, lambda, true},
        {"lambdas of different types", lambda, otherType, false},
        {"two delegates made from one lambda", lambda, sameType, false},
        {"one object and member function, made twice", {&a, &Listener::OnIt}, {&a, &Listener::OnIt}, true},
        {"one member function on two objects", {&a, &Listener::OnIt}, {&b, &Listener::OnIt}, false},
        {"one free function, made twice", {&Heard}, {&Heard}, true},
        {"a free function and a lambda", {&Heard}, lambda, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.x == row.y, row.equal);
        // Compared both ways round, since equality must not depend on which side is asked.
        EXPECT_EQ(row.y == row.x, row.equal);
    }
}

// Removing the second of two lambda listeners must leave the first subscribed.
TEST(EventTest, RemovingOneLambdaListenerKeepsTheOthers) {
    Event<void(int)> e;
    std::vector<int> heard;
    Delegate<void(int)> first([&](int v) { heard.push_back(v); });
    Delegate<void(int)> second([&](int v) { heard.push_back(10 * v); });
    e.Add(first);
    e.Add(second);
    e.Remove(second);
    e.Invoke(1);
    e.Remove(second);  // no longer subscribed: nothing else goes
    e.Invoke(2);
    // `second` would have added 10 or 20; only the plain 1 and 2 from `first` may appear.
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(e.count(), 1u);
}

// A throwing listener is logged with the event's name; the listeners after it still run and
// the raiser goes on, for both kinds of raise.
TEST(EventTest, AThrowingListenerStopsNeitherTheOthersNorTheRaiser) {
    for (bool once : {false, true}) {
        SCOPED_TRACE(once ? "InvokeAndClear" : "Invoke");
        Event<void(int)> e("Garage.doorOpened");
        std::vector<int> heard;
        // The two recording listeners stand on either side of the throwing ones, so 3 followed by
        // -3 proves that the raise got to the end.
        e.Add([&](int v) { heard.push_back(v); });
        e.Add([](int) { throw std::runtime_error("door jammed"); });
        // An int is not a std::exception and has no what(), so this one is logged with the
        // "Unknown exception" text.
        e.Add([](int) { throw 7; });
        e.Add([&](int v) { heard.push_back(-v); });
        engine::Log::StartCapture();
        // Drops lines captured earlier, so the list compared below holds only this raise.
        engine::Log::ClearCaptured();
        EXPECT_NO_THROW(once ? e.InvokeAndClear(3) : e.Invoke(3));
        // A copy of its own, so the lines are still there after StopCapture.
        const auto lines = engine::Log::Captured();
        engine::Log::StopCapture();
        EXPECT_EQ(heard, (std::vector<int>{3, -3}));
        std::vector<std::string> errors;
        for (const auto& line : lines)
            if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
        EXPECT_EQ(errors, (std::vector<std::string>{"Exception in Garage.doorOpened: door jammed",
                                                    "Unknown exception in Garage.doorOpened"}));
        // Throwing does not unsubscribe anyone: Invoke keeps all four, and InvokeAndClear drops
        // all four.
        EXPECT_EQ(e.count(), once ? 0u : 4u);
    }
}

}  // namespace
