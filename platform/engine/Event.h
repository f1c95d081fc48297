#pragma once
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Guarded.h"

namespace engine {

namespace detail {
// One sequence for every lambda delegate, whatever its type, so two subscriptions never share
// a key (a counter per lambda type would give the first lambda of each type the same one).
inline std::atomic<uintptr_t> nextDelegateSerial{1};
}  // namespace detail

template <class Sig>
class Delegate;

// A callable that compares equal to another made from the same (object, member function)
// pair or the same free function, so that "remove the listener" finds it. A delegate made
// from a lambda or another callable is its own subscription: equal only to its copies.
template <class R, class... A>
class Delegate<R(A...)> {
public:
    Delegate() = default;
    template <class T>
    Delegate(T* object, R (T::*method)(A...))
        : fn_([object, method](A... a) { return (object->*method)(a...); }) {
        key_.object = object;
        static_assert(sizeof(method) <= sizeof(key_.method));
        std::memcpy(key_.method, &method, sizeof(method));
        key_.size = sizeof(method);
    }
    Delegate(R (*fn)(A...)) : fn_(fn) { key_.object = reinterpret_cast<void*>(fn); }
    // A lambda: equal only to copies of itself.
    template <class F, class = std::enable_if_t<std::is_invocable_r_v<R, F, A...> &&
                                                !std::is_same_v<std::decay_t<F>, Delegate>>>
    Delegate(F f) : fn_(std::move(f)) {
        key_.serial = detail::nextDelegateSerial.fetch_add(1);
    }

    R operator()(A... a) const { return fn_(a...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    bool operator==(const Delegate& o) const {
        return key_.object == o.key_.object && key_.serial == o.key_.serial && key_.size == o.key_.size &&
               std::memcmp(key_.method, o.key_.method, key_.size) == 0;
    }

private:
    struct Key {
        void* object = nullptr;
        uintptr_t serial = 0;
        unsigned char method[2 * sizeof(void*)] = {};
        size_t size = 0;
    } key_;
    std::function<R(A...)> fn_;
};

// A multicast listener list: an immutable list swapped with compare-and-swap, so that adding
// and removing from any thread never tears a dispatch in progress. Each listener runs through
// Guarded: one that throws is logged and neither stops the listeners after it nor the raiser.
template <class Sig>
class Event;

template <class... A>
class Event<void(A...)> {
public:
    using Listener = Delegate<void(A...)>;

    Event() = default;
    // `name` labels a failing listener in the log ("Application.quitting").
    explicit Event(const char* name) : name_(name) {}

    // An empty delegate is ignored: calling it would throw inside every later Invoke.
    void Add(Listener l) {
        if (!l) return;
        Update([&](List& list) { list.push_back(l); });
    }
    void Remove(const Listener& l) {
        Update([&](List& list) {
            // Removes the last subscription of that listener, as multicast delegates do.
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (*it == l) {
                    list.erase(std::next(it).base());
                    break;
                }
        });
    }
    void Clear() { list_.store(nullptr); }
    size_t count() const {
        auto l = list_.load();
        return l ? l->size() : 0;
    }
    bool empty() const { return count() == 0; }

    void Invoke(A... a) const { Call(list_.load(), a...); }
    void operator()(A... a) const { Invoke(a...); }

    // Raise-once events: takes the listener list away in one atomic step, then calls it. A
    // listener that subscribes again while being called stays subscribed for the next raise.
    void InvokeAndClear(A... a) { Call(list_.exchange(nullptr), a...); }

private:
    using List = std::vector<Listener>;
    void Call(const std::shared_ptr<const List>& list, A... a) const {
        if (!list) return;  // nobody subscribed
        for (const auto& f : *list) Guarded(name_, [&] { f(a...); });
    }
    template <class F>
    void Update(F change) {
        auto current = list_.load();
        while (true) {
            auto next = std::make_shared<List>(current ? *current : List{});
            change(*next);
            std::shared_ptr<const List> desired = next;
            if (list_.compare_exchange_weak(current, desired)) return;
        }
    }
    std::atomic<std::shared_ptr<const List>> list_;
    const char* name_ = "event listener";
};

}  // namespace engine
