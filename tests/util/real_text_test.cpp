// The real-number text of the core against the standard library's own (libstdc++ has floating-point
// to_chars and from_chars; not every library the core builds with does).
#include "util/real_text.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace pebble {
namespace {

// With no format given, to_chars writes the shortest text that reads back as the same double, and
// prefers plain notation on a tie: 100000.0 becomes 1e+05, but 0.00012 stays as it is because
// 1.2e-04 is equally long. No terminator is written, so the returned pointer marks the end.
std::string standard_text(double value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

TEST(RealText, ShortestTextIsTheStandardOneForEdgeAndRandomValues) {
    using limits = std::numeric_limits<double>;
    // These include signed zeros, values around the change between plain and exponent notation,
    // the smallest subnormal, the limits, infinities and NaN, and floats widened to double, whose
    // shortest text as a double is longer than as a float, as with 0.8f.
    const double edges[] = {0.0,
                            -0.0,
                            1.0,
                            0.1,
                            100000.0,
                            123456.0,
                            1e15,
                            1e16,
                            1e21,
                            1e-5,
                            1.5e-7,
                            0.0001,
                            0.00012,
                            9.75,
                            777.0,
                            2.0 / 3.0,
                            1e22,
                            1e23,
                            5e-324,
                            limits::min(),
                            limits::max(),
                            limits::lowest(),
                            limits::infinity(),
                            -limits::infinity(),
                            limits::quiet_NaN(),
                            1.25f,
                            0.8f,
                            1234567.0f};
    // Comparing texts also works for NaN, which would not equal itself as a number.
    for (const double value : edges) EXPECT_EQ(shortest_text(value), standard_text(value)) << value;

    // The fixed seed repeats the same sequence of bits on each run, so a failure can be
    // reproduced.
    std::mt19937_64 bits(7);
    std::uniform_real_distribution<double> magnitude(-30, 30);
    for (int i = 0; i < 30000; ++i) {
        const double any = std::bit_cast<double>(bits());  // every exponent, NaNs among them
        // Random bit patterns seldom land on everyday sizes, so this draws magnitudes from 1e-30
        // to 1e30, negative when i is odd. That range also fits in a float, so the narrowing below
        // does not overflow.
        const double scaled = std::pow(10.0, magnitude(bits)) * (i % 2 ? -1 : 1);
        const double single = static_cast<float>(scaled);  // the values records hold
        for (const double value : {any, scaled, single})
            ASSERT_EQ(shortest_text(value), standard_text(value)) << std::bit_cast<std::uint64_t>(value);
    }
}

TEST(RealText, ReadRealReadsAndRefusesAsTheStandardDoes) {
    // The texts probe the edges of the range and of the grammar. 2e-324 lies below half the
    // smallest double, about 2.47e-324, and 2.5e-324 just above it; the two 1.79e308 texts lie on
    // either side of overflow. In 1.5x reading stops after three characters, and in 1e after one,
    // since an exponent without digits is not part of the number.
    const char* const texts[] = {"0.5",
                                 "1.",
                                 ".5",
                                 "1e5",
                                 "1.5e-7",
                                 "2.5E+3",
                                 "00012.50",
                                 "1e400",
                                 "1e-400",
                                 "2e-324",
                                 "3e-324",
                                 "2.5e-324",
                                 "0.0",
                                 "0e999",
                                 "0.0e-999",
                                 "1.5x",
                                 "1e",
                                 "1e+",
                                 ".",
                                 "",
                                 "e5",
                                 "1.7976931348623157e308",
                                 "1.7976931348623159e308",
                                 "123456789.125",
                                 "0.000000000000000000000000000000000000000000001"};
    for (const std::string text : texts) {
        double expected = 0;
        const auto standard = std::from_chars(text.data(), text.data() + text.size(), expected);
        const RealRead read = read_real(text);
        EXPECT_EQ(read.error, standard.ec) << text;
        // On an error from_chars leaves its output untouched, so there is no value to compare and
        // the error codes alone must agree.
        if (standard.ec == std::errc()) {
            EXPECT_EQ(read.used, static_cast<std::size_t>(standard.ptr - text.data())) << text;
            // Equal bits demand the identical double, whereas comparing as numbers would let 0.0
            // pass for -0.0.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(read.value), std::bit_cast<std::uint64_t>(expected)) << text;
        }
    }
}

}  // namespace
}  // namespace pebble
