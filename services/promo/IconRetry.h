#pragma once
#include <string>
#include <unordered_map>

namespace Tarnwick::Promo {

// Icons that failed to download or to decode are not fetched again by every view update: the
// next try waits kFirstDelaySeconds (real time), then twice as long, and an icon is tried at
// most kMaxAttempts times per run.
class IconRetry {
public:
    static constexpr int kMaxAttempts = 3;
    static constexpr double kFirstDelaySeconds = 10;

    bool MayFetch(const std::string& url, double now) const;
    void Failed(const std::string& url, double now);
    void Succeeded(const std::string& url) { failures_.erase(url); }

private:
    struct Failures {
        int count = 0;
        double retryAt = 0;
    };
    std::unordered_map<std::string, Failures> failures_;
};

}  // namespace Tarnwick::Promo
