/*
 * Gives each address a bucket of tokens that refills with time: refuse() tops it up, then takes
 * one token or works out the wait. One mutex guards the whole map.
 */
#include "rate_limiter.hpp"

#include <algorithm>
#include <cmath>

namespace pebble::service {

namespace {

// Past this many addresses, those whose bucket is full again are dropped: they are as good as new.
constexpr std::size_t kTrackedAddresses = 100000;

}  // namespace

RateLimiter::RateLimiter(int burst, Clock::duration interval) : burst_(std::max(burst, 1)), interval_(interval) {}

double RateLimiter::refilled(const Bucket& bucket, Clock::time_point now) const {
    const double gained = std::chrono::duration<double>(now - bucket.filled) / std::chrono::duration<double>(interval_);
    return std::min(burst_, bucket.tokens + gained);
}

void RateLimiter::forget_idle(Clock::time_point now) {
    std::erase_if(buckets_, [&](const auto& entry) { return refilled(entry.second, now) >= burst_; });
}

std::optional<int> RateLimiter::refuse(const std::string& address, Clock::time_point now) {
    const std::lock_guard lock(mutex_);
    if (buckets_.size() >= kTrackedAddresses) forget_idle(now);
    auto [entry, added] = buckets_.try_emplace(address, Bucket{burst_, now});
    Bucket& bucket = entry->second;
    // A new bucket was filled at this same moment, so it gains nothing and starts with the full
    // burst.
    bucket.tokens = refilled(bucket, now);
    bucket.filled = now;
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return std::nullopt;
    }
    // With an interval of 3 s and half a token left, 0.5 * 3 = 1.5 s is rounded up to 2. A refusal
    // takes no token, so asking again does not lengthen the wait.
    const double wait = (1 - bucket.tokens) * std::chrono::duration<double>(interval_).count();
    return std::max(1, static_cast<int>(std::ceil(wait)));
}

}  // namespace pebble::service
