/*
 * Keeps a failure count and an earliest retry time for each URL.
 */
#include "services/promo/IconRetry.h"

namespace Tarnwick::Promo {

bool IconRetry::MayFetch(const std::string& url, double now) const {
    auto it = failures_.find(url);
    return it == failures_.end() || (it->second.count < kMaxAttempts && now >= it->second.retryAt);
}

void IconRetry::Failed(const std::string& url, double now) {
    Failures& f = failures_[url];
    ++f.count;
    // The count is already raised, so the waits are 10 s, then 20 s.
    f.retryAt = now + kFirstDelaySeconds * static_cast<double>(1 << (f.count - 1));
}

}  // namespace Tarnwick::Promo
