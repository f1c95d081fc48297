#pragma once
#include <array>
#include <optional>

#include "platform/engine/QualitySettings.h"

namespace engine {

// Picks the quality level from the frame times a machine shows instead of from its name: the
// best level whose frames fit the budget (60 a second). It measures over a window of frames
// after a warm-up, steps one level down when the mean is over the budget and one up when it is
// well under, never twice within `minInterval`, and does not go back up to a level that failed
// within `retryAfter` (a new scene may try every level at once). Frames that are not representative (no 3D
// scene, a full-screen ad, a minimised window) are passed as not measurable: they neither count nor allow a
// change. Plain logic over the times it is given, so that a test can drive it frame by frame.
class QualityGovernor {
public:
    struct Config {
        double budget = 1.0 / 60;  // seconds per frame
        double warmup = 0.75;      // seconds ignored after a start, a change or a pause
        double window = 2.0;       // seconds of measurable frames per verdict
        double minInterval = 5.0;  // seconds between two changes
        double downAbove = 1.08;   // mean over budget × this steps down
        double upBelow = 0.6;      // mean under budget × this steps up
        double retryAfter = 30.0;  // seconds before a level that was too slow is tried again
    };

    explicit QualityGovernor(QualityLevel start) : QualityGovernor(start, Config{}) {}
    QualityGovernor(QualityLevel start, const Config& config);

    // One frame that took `frameSeconds`, ending at `now` (seconds of real time). Returns the
    // new level when this frame decided a change.
    std::optional<QualityLevel> Frame(double now, double frameSeconds, bool measurable);
    // A new scene: warm up again and let every level be tried once more.
    void Restart(double now);

    QualityLevel level() const { return level_; }
    // The mean frame time of the last finished window (0 before the first).
    double lastMean() const { return lastMean_; }

private:
    std::optional<QualityLevel> Step(double now, int delta);

    Config config_;
    QualityLevel level_;
    std::array<double, kQualityLevelCount> failedAt_;  // when each level was last left as too slow
    double quietUntil_ = 0;                            // no measuring before this
    double lastChange_ = -1e30;
    double windowSum_ = 0;  // seconds of the measured frames so far
    int windowFrames_ = 0;
    double lastMean_ = 0;
    bool wasMeasurable_ = false;
};

}  // namespace engine
