#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace primary_ads {

// The SDK's own callback thread. A batch handed over runs there in order; the caller waits until
// it has run (or its patience is out), so the frame that delivers events stays deterministic.
class EventWorker {
public:
    using Batch = std::vector<std::function<void()>>;

    EventWorker() = default;
    ~EventWorker();
    EventWorker(const EventWorker&) = delete;
    EventWorker& operator=(const EventWorker&) = delete;

    // Returns false when the batch was still running after `patience`; it then finishes alone.
    bool Run(Batch batch, std::chrono::milliseconds patience);
    std::thread::id threadId() const;

private:
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Batch> queue_;
    uint64_t queued_ = 0;
    uint64_t finished_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace primary_ads
