#pragma once
#include <chrono>
#include <functional>

namespace app_services {

// The worker threads that run task continuations and timed service work, as the hosted SDK's
// task system does: never on the main loop. Long transfers get their own thread instead, so
// that a slow download cannot hold continuations up.
class TaskScheduler {
public:
    static void Run(std::function<void()> work);
    static void RunAfter(std::chrono::duration<double> delay, std::function<void()> work);
    static bool IsWorkerThread();
};

}  // namespace app_services
