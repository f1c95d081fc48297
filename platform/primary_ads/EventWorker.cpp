/*
 * Runs batches of callbacks on one thread, started by the first Run. Callers queue under mutex_
 * and wait on done_, while Loop waits on wake_.
 */
#include "platform/primary_ads/EventWorker.h"

#include <exception>
#include <string>

#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"

namespace primary_ads {

EventWorker::~EventWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Loop empties the queue before it returns, so the join waits for batches still pending.
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool EventWorker::Run(Batch batch, std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    queue_.push_back(std::move(batch));
    // Batches finish in queue order, so the third one queued is done once finished_ reaches 3.
    uint64_t ticket = ++queued_;
    wake_.notify_one();
    return done_.wait_for(lock, patience, [&] { return finished_ >= ticket; });
}

std::thread::id EventWorker::threadId() const {
    std::lock_guard lock(mutex_);
    return thread_.get_id();
}

void EventWorker::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, nothing left
        Batch batch = std::move(queue_.front());
        queue_.pop_front();
        // Handlers run unlocked, so other threads can queue meanwhile.
        lock.unlock();
        for (auto& event : batch) {
            engine::Guarded("primary_ads ad event handler", event);
        }
        lock.lock();
        ++finished_;
        done_.notify_all();
    }
}

}  // namespace primary_ads
