/*
 * Forwards posted work and main-thread questions to CurrentWorld, keeping no queue or thread
 * identity of its own.
 */
#include "platform/engine/MainThread.h"

#include "platform/engine/api/CurrentWorld.h"

namespace engine {

void MainThread::Post(std::function<void()> work) {
    CurrentWorld::PostToMain(std::move(work));
}

bool MainThread::IsMainThread() {
    return CurrentWorld::IsMainThread();
}

void MainThread::MarkCurrentAsMain() {
    CurrentWorld::MarkCurrentAsMain();
}

}  // namespace engine
