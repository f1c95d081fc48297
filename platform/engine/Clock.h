#pragma once
#include <atomic>
#include <chrono>

namespace engine {

// Real time source: steady_clock in the app, a virtual clock in tests and --fast runs.
class RealClock {
public:
    virtual ~RealClock() = default;
    virtual double Now() const = 0;  // seconds
};

class SteadyClock final : public RealClock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock final : public RealClock {
public:
    double Now() const override { return now_.load(std::memory_order_acquire); }
    void Advance(double seconds) { now_.store(now_.load() + seconds, std::memory_order_release); }

private:
    std::atomic<double> now_{0.0};
};

}  // namespace engine
