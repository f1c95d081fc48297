#include "platform/engine/MainThread.h"

#include <mutex>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {

namespace {
std::mutex gMutex;
std::vector<std::function<void()>> gQueue;
std::thread::id gMainId = std::this_thread::get_id();
}  // namespace

void MainThread::Post(std::function<void()> work) {
    std::lock_guard lock(gMutex);
    gQueue.push_back(std::move(work));
}

void MainThread::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(gMutex);
        batch.swap(gQueue);
    }
    for (auto& w : batch) {
        try {
            w();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in main-thread work: ") + e.what());
        }
    }
}

void MainThread::Clear() {
    std::lock_guard lock(gMutex);
    gQueue.clear();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == gMainId; }
void MainThread::MarkCurrentAsMain() { gMainId = std::this_thread::get_id(); }

}  // namespace engine
