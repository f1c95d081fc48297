/*
 * Turns frame times into level changes. Frame fills a window with measured frames and compares
 * their mean with the budget; Step then makes the change unless the scale ends there or the level
 * failed recently. Both compare the caller's times, so every `now` must come from one clock.
 */
#include "platform/engine/QualityGovernor.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kNever = -1e30;
}

QualityGovernor::QualityGovernor(QualityLevel start, const Config& config) : config_(config), level_(start) {
    failedAt_.fill(kNever);
}

void QualityGovernor::Restart(double now) {
    failedAt_.fill(kNever);
    quietUntil_ = now + config_.warmup;
    windowSum_ = 0;
    windowFrames_ = 0;
}

std::optional<QualityLevel> QualityGovernor::Step(double now, int delta) {
    const int next = static_cast<int>(level_) + delta;
    if (next < 0 || next >= kQualityLevelCount) return std::nullopt;
    if (delta > 0 && now - failedAt_[next] < config_.retryAfter) return std::nullopt;
    // Marks the level being left, not the one entered: with retryAfter 30, a level that fails at
    // 100 is refused until 130.
    if (delta < 0) failedAt_[static_cast<int>(level_)] = now;
    level_ = static_cast<QualityLevel>(next);
    lastChange_ = now;
    // The new level's targets are built in its first frames: those are not its cost.
    quietUntil_ = now + config_.warmup;
    return level_;
}

std::optional<QualityLevel> QualityGovernor::Frame(double now, double frameSeconds, bool measurable) {
    if (!measurable) {
        wasMeasurable_ = false;
        return std::nullopt;
    }
    if (!wasMeasurable_) {
        // Back from an ad or a menu: the first frames pay for what changed meanwhile.
        wasMeasurable_ = true;
        quietUntil_ = std::max(quietUntil_, now + config_.warmup);
        windowSum_ = 0;
        windowFrames_ = 0;
    }
    if (now < quietUntil_) return std::nullopt;
    windowSum_ += frameSeconds;
    ++windowFrames_;
    if (windowSum_ < config_.window) return std::nullopt;
    lastMean_ = windowSum_ / windowFrames_;
    // Cleared before the interval check, so a verdict that comes too early is discarded and the
    // next one rests on new frames.
    windowSum_ = 0;
    windowFrames_ = 0;
    if (now - lastChange_ < config_.minInterval) return std::nullopt;
    // By default this is above 18 ms, and the step up is below 10 ms; means in between keep the
    // level.
    if (lastMean_ > config_.budget * config_.downAbove) return Step(now, -1);
    if (lastMean_ < config_.budget * config_.upBelow) return Step(now, +1);
    return std::nullopt;
}

}  // namespace engine
