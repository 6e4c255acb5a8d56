#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace pebble::service {

// Requests per client address: each address may make `burst` requests at once and then one
// every `interval`. Kept in the process: behind a load balancer each process limits on its own.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(int burst, Clock::duration interval);

    // Nothing when the request may go on; else the whole seconds until it may.
    std::optional<int> refuse(const std::string& address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point filled;
    };
    double refilled(const Bucket& bucket, Clock::time_point now) const;
    void forget_idle(Clock::time_point now);

    double burst_;
    Clock::duration interval_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace pebble::service
