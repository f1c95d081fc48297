/*
 * Forwards to the installed World, which holds the queue and the main thread's identity; draining
 * with no world does nothing.
 */
#include "platform/engine/MainThread.h"

#include "platform/engine/World.h"

namespace engine {

void MainThread::Post(std::function<void()> work) {
    World::PostToMain(std::move(work));
}

void MainThread::Drain() {
    if (World* w = World::Current()) w->DrainMainThreadWork();
}

bool MainThread::IsMainThread() {
    return World::IsMainThread();
}

void MainThread::MarkCurrentAsMain() {
    World::Get().SetMainThread(std::this_thread::get_id());
}

}  // namespace engine
