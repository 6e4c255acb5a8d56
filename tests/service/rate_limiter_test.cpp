#include "rate_limiter.hpp"

#include <gtest/gtest.h>

namespace pebble::test {
namespace {

using namespace std::chrono_literals;

TEST(RateLimiterTest, EachAddressHasItsOwnBurstThatRefills) {
    service::RateLimiter limiter(3, 10s);
    const auto start = service::RateLimiter::Clock::time_point{} + 1h;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.refuse("10.0.0.1", start));
    EXPECT_EQ(limiter.refuse("10.0.0.1", start), 10);
    EXPECT_EQ(limiter.refuse("10.0.0.1", start + 4s), 6);
    EXPECT_FALSE(limiter.refuse("10.0.0.2", start));  // another address is not held up
    EXPECT_FALSE(limiter.refuse("10.0.0.1", start + 10s));
    EXPECT_TRUE(limiter.refuse("10.0.0.1", start + 10s));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(limiter.refuse("10.0.0.1", start + 1h));  // full again, not more
    EXPECT_TRUE(limiter.refuse("10.0.0.1", start + 1h));
}

}  // namespace
}  // namespace pebble::test
