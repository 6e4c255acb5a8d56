/*
 * Orders and prints numbers that are either whole or real. Two of the same kind compare directly;
 * a mixed pair goes through compare, which takes the real first, so the opposite order is answered
 * by turning its result round.
 */
#include "util/number.hpp"

#include <cmath>

#include "util/real_text.hpp"

namespace pebble {
namespace {

// Exact as a double, whereas the largest std::int64_t, one less, would round up to it.
constexpr double kTwoTo63 = 9223372036854775808.0;

// A real against a whole number, exactly: the whole number is never rounded to a double.
std::partial_ordering compare(double real, std::int64_t whole) {
    if (std::isnan(real)) return std::partial_ordering::unordered;
    if (real >= kTwoTo63) return std::partial_ordering::greater;
    if (real < -kTwoTo63) return std::partial_ordering::less;
    // The floor decides first, then the fraction: 2.5 against 2 has equal floors and is greater,
    // while -2.5 against -2 has floor -3 and is less.
    const double floor = std::floor(real);
    const auto floor_whole = static_cast<std::int64_t>(floor);  // in range by the tests above
    if (floor_whole != whole) return floor_whole <=> whole;
    return real == floor ? std::partial_ordering::equivalent : std::partial_ordering::greater;
}

}  // namespace

std::partial_ordering operator<=>(const Number& a, const Number& b) {
    if (!a.real_ && !b.real_) return a.whole_ <=> b.whole_;
    if (a.real_ && b.real_) return a.real_value_ <=> b.real_value_;
    if (a.real_) return compare(a.real_value_, b.whole_);
    const std::partial_ordering reversed = compare(b.real_value_, a.whole_);
    if (reversed == std::partial_ordering::less) return std::partial_ordering::greater;
    if (reversed == std::partial_ordering::greater) return std::partial_ordering::less;
    // Equivalent and unordered read the same both ways.
    return reversed;
}

std::string Number::text() const {
    if (!real_) return std::to_string(whole_);
    std::string text = shortest_text(real_value_);
    if (text.find_first_of(".en") == std::string::npos) text += ".0";  // "2" -> "2.0"; keeps "inf", "nan"
    return text;
}

}  // namespace pebble
