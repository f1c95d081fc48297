#pragma once
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/app_services/TaskScheduler.h"

namespace app_services {

template <class T>
class Task;
template <class T>
class TaskCompletionSource;

namespace detail {

template <class T>
struct TaskState : std::enable_shared_from_this<TaskState<T>> {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    std::mutex mutex;
    std::condition_variable done;
    bool completed = false;
    std::optional<Stored> value;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;

    // Returns false when the task had already completed.
    bool Complete(std::optional<Stored> v, std::exception_ptr e) {
        std::vector<std::function<void()>> run;
        {
            std::lock_guard lock(mutex);
            if (completed) return false;
            value = std::move(v);
            error = std::move(e);
            completed = true;
            run.swap(continuations);
        }
        done.notify_all();
        // A continuation holds its task weakly (see ContinueWith): this keeps the state alive
        // until every one has run, though the last handle may go meanwhile.
        auto self = this->shared_from_this();
        for (auto& c : run) TaskScheduler::Run([self, c = std::move(c)] { c(); });
        return true;
    }

    // Drops the continuations unrun and so frees what they hold; the task stays uncompleted.
    void Abandon() {
        std::vector<std::function<void()>> dropped;
        std::lock_guard lock(mutex);
        if (!completed) dropped.swap(continuations);
    }
};

}  // namespace detail

// The outcome of asynchronous service work: completes once, with a result or a failure.
// Continuations added with ContinueWith always run on a worker thread (never inline on the
// thread that completes the task or adds the continuation).
template <class T>
class Task {
public:
    Task() = default;

    bool valid() const { return static_cast<bool>(state_); }
    // True once the task has finished, successfully or not.
    bool IsCompleted() const {
        std::lock_guard lock(state_->mutex);
        return state_->completed;
    }
    bool IsFaulted() const {
        std::lock_guard lock(state_->mutex);
        return state_->completed && state_->error;
    }
    bool IsCompletedSuccessfully() const {
        std::lock_guard lock(state_->mutex);
        return state_->completed && !state_->error;
    }
    // The failure of a faulted task; empty otherwise.
    std::exception_ptr Exception() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }

    void Wait() const {
        std::unique_lock lock(state_->mutex);
        state_->done.wait(lock, [&] { return state_->completed; });
    }
    bool WaitFor(std::chrono::duration<double> timeout) const {
        std::unique_lock lock(state_->mutex);
        return state_->done.wait_for(lock, timeout, [&] { return state_->completed; });
    }

    // Blocks until the task completes; a faulted task rethrows its failure.
    T Result() const {
        Wait();
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (std::is_void_v<T>)
            return;
        else
            return *state_->value;
    }

    // Runs `fn(task)` on a worker thread once this task has completed, in whatever state;
    // the returned task completes with fn's result, or faults with what fn threw.
    template <class F>
    auto ContinueWith(F fn) const -> Task<std::invoke_result_t<F, Task<T>>> {
        using U = std::invoke_result_t<F, Task<T>>;
        TaskCompletionSource<U> next;
        // Weak: the continuation is stored in this task's own state, and a strong handle there
        // would keep a task that never completes alive for ever, with all that `fn` holds.
        std::weak_ptr<detail::TaskState<T>> weak = state_;
        auto run = [fn = std::move(fn), weak, next]() mutable {
            const Task<T> self(weak.lock());  // alive: kept by Complete or by the caller below
            try {
                if constexpr (std::is_void_v<U>) {
                    fn(self);
                    next.SetResult();
                } else {
                    next.SetResult(fn(self));
                }
            } catch (...) {
                next.SetException(std::current_exception());
            }
        };
        bool already = false;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->completed)
                already = true;
            else
                state_->continuations.push_back(std::move(run));
        }
        if (already) TaskScheduler::Run([keep = state_, run = std::move(run)]() mutable { run(); });
        return next.task();
    }

    static Task FromException(std::exception_ptr e) {
        TaskCompletionSource<T> s;
        s.SetException(std::move(e));
        return s.task();
    }

private:
    friend class TaskCompletionSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::TaskState<T>> state_;
};

// The producer side of a Task. Setting a second outcome is ignored (Try forms report it).
template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> task() const { return Task<T>(state_); }

    template <class V = T>
    requires(!std::is_void_v<V>) bool TrySetResult(V value) {
        return state_->Complete(std::move(value), nullptr);
    }
    template <class V = T>
    requires(std::is_void_v<V>) bool TrySetResult() { return state_->Complete(std::monostate{}, nullptr); }
    bool TrySetException(std::exception_ptr e) { return state_->Complete(std::nullopt, std::move(e)); }

    template <class V = T>
    requires(!std::is_void_v<V>) void SetResult(V value) { TrySetResult(std::move(value)); }
    template <class V = T>
    requires(std::is_void_v<V>) void SetResult() { TrySetResult(); }
    void SetException(std::exception_ptr e) { TrySetException(std::move(e)); }
    // For work given up without an outcome (a transfer cancelled at quit): its continuations
    // are dropped unrun, and a later outcome is still possible but runs none of them.
    void Abandon() { state_->Abandon(); }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

// A task that has already completed with `value` (continuations still run on a worker).
template <class T>
Task<T> MakeCompletedTask(T value) {
    TaskCompletionSource<T> s;
    s.SetResult(std::move(value));
    return s.task();
}
inline Task<void> MakeCompletedTask() {
    TaskCompletionSource<void> s;
    s.SetResult();
    return s.task();
}

}  // namespace app_services
