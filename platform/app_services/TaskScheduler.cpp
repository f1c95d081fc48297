#include "platform/app_services/TaskScheduler.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Guarded.h"
#include "platform/engine/WorkerRequests.h"

namespace app_services {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;
constexpr std::chrono::seconds kLongestWaitedDelay{5};
thread_local bool tIsWorker = false;

class WorkerPool {
public:
    explicit WorkerPool(int threads) {
        for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
    }
    // Work not yet started is dropped; work that runs is waited for.
    ~WorkerPool() {
        decltype(queue_) dropped;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            dropped.swap(queue_);
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

    void Push(SteadyTime due, std::function<void()> work) {
        // Counted as pending until it has run, so that a virtual-clock loop waits for it: for the
        // time until it is due and its run. Work due later than a few seconds (a check put off
        // for an hour) is not waited for at all: standing still would gain nothing.
        const auto until = due - std::chrono::steady_clock::now();
        const engine::WorkerRequests::Budget budget =
            until <= kLongestWaitedDelay ? std::max(until, engine::WorkerRequests::Budget::zero()) +
                                               engine::WorkerRequests::kDefaultBudget
                                         : engine::WorkerRequests::Budget::zero();
        {
            std::lock_guard lock(mutex_);
            queue_.emplace(std::make_pair(due, seq_++), [pending = engine::WorkerRequests::Token(budget),
                                                         work = std::move(work)] { work(); });
        }
        wake_.notify_one();
    }

private:
    void Loop() {
        tIsWorker = true;
        std::unique_lock lock(mutex_);
        while (!stop_) {
            if (queue_.empty()) {
                wake_.wait(lock);
                continue;
            }
            auto first = queue_.begin();
            // A copy: while this thread waits another may run and erase the entry.
            const SteadyTime due = first->first.first;
            if (due > std::chrono::steady_clock::now()) {
                wake_.wait_until(lock, due);
                continue;
            }
            std::function<void()> work = std::move(first->second);
            queue_.erase(first);
            lock.unlock();
            engine::Guarded("service task", work);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::multimap<std::pair<SteadyTime, uint64_t>, std::function<void()>> queue_;
    uint64_t seq_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// Joined at process exit, after the last world has ended.
WorkerPool& Pool() {
    static WorkerPool pool(4);
    return pool;
}

}  // namespace

void TaskScheduler::Run(std::function<void()> work) {
    Pool().Push(std::chrono::steady_clock::now(), std::move(work));
}

void TaskScheduler::RunAfter(std::chrono::duration<double> delay, std::function<void()> work) {
    auto due = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay);
    Pool().Push(due, std::move(work));
}

bool TaskScheduler::IsWorkerThread() {
    return tIsWorker;
}

}  // namespace app_services
