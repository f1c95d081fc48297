/*
 * Lets a coroutine describe what it is waiting for without knowing who resumes it. Each co_await
 * is converted to a RoutineWait and stored in the coroutine's promise, where the scheduler reads
 * it after the coroutine has suspended. A Routine owns its coroutine frame until release() hands
 * the handle over, and from then on the receiver has to destroy it.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

class Routine;

// What a suspended routine waits for.
struct RoutineWait {
    // The kind decides which of the fields below counts; the others keep their defaults.
    enum class Kind { NextFrame, GameTime, RealTime, Predicate, Nested };
    Kind kind = Kind::NextFrame;
    double until = 0;                // game or real seconds
    int64_t afterFrame = 0;          // NextFrame: resume once frameCount exceeds this
    std::function<bool()> ready;     // Predicate
    // Type-erased because Routine is only declared at this point; the scheduler restores the typed
    // handle from the address.
    std::coroutine_handle<> nested;  // Nested: the routine to run first
};

struct NextFrame {};
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

namespace detail {
RoutineWait MakeWait(NextFrame);
RoutineWait MakeWait(const WaitForSeconds& w);
RoutineWait MakeWait(const WaitForSecondsRealtime& w);
RoutineWait MakeWait(WaitUntil w);
RoutineWait MakeWait(WaitWhile w);

template <class T>
concept HasIsDone = requires(const T& t) {
    { t.isDone() } -> std::convertible_to<bool>;
};
}  // namespace detail

// A resumable routine (C++20 coroutine). Awaitables: NextFrame, WaitForSeconds (game time),
// WaitForSecondsRealtime, WaitUntil, WaitWhile, another Routine (runs first, then this one
// resumes), and any shared_ptr to an operation with isDone() (scene loads, web requests).
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The body does not start when the coroutine is called, only at the first resume, by which
        // time the scheduler has its entry ready.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame alive, so that done() and the stored error
        // can still be read; the owner must then destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Stored rather than thrown out of resume(): the coroutine ends normally for its driver,
        // which looks at error once done() is true.
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            RoutineWait wait;
            // Never ready at once, so even a condition that already holds suspends the routine
            // first.
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) { h.promise().wait = std::move(wait); }
            void await_resume() const noexcept {}
        };
        template <class W>
        requires requires(W w) { detail::MakeWait(std::move(w)); }
        Awaiter await_transform(W w) { return {detail::MakeWait(std::move(w))}; }
        template <class Op>
        requires detail::HasIsDone<Op> Awaiter await_transform(std::shared_ptr<Op> op) {
            RoutineWait w;
            w.kind = RoutineWait::Kind::Predicate;
            // The lambda holds its own shared_ptr, so the operation lives at least as long as the
            // wait.
            w.ready = [op] { return op->isDone(); };
            return {std::move(w)};
        }
        Awaiter await_transform(Routine&& child);
        // Awaiting a named Routine takes its frame as well, leaving the variable empty, so it
        // can't be awaited a second time.
        Awaiter await_transform(Routine& child) { return await_transform(std::move(child)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            // The frame held so far is destroyed first, as nothing else would free it.
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

inline Routine::promise_type::Awaiter Routine::promise_type::await_transform(Routine&& child) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Nested;
    // Ownership passes into the wait; the child's Routine is left empty and won't destroy the
    // frame a second time.
    w.nested = child.release();
    return {std::move(w)};
}

}  // namespace engine
