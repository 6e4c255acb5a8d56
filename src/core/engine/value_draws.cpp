/*
 * Turns a command and an object's present value into the value to store. The command's conditions
 * and chance come first, and no result means the object is left alone. A lone parameter is then
 * taken as written, while two parameters go to a percentage scaling, a draw of reals or a draw of
 * integers with exclusions. All randomness comes from the caller's Random, so the order of the
 * tests and draws decides what later objects get from the same seed.
 */
#include "engine/value_draws.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "util/error.hpp"

namespace pebble {
namespace {

// Redraws allowed before an excluded value is taken anyway, with a warning.
constexpr int kRerollLimit = 1000;
constexpr const char* kTooManyRerolls = "Too many rerolls from $ (Excepts condition). Seed might crash";
constexpr double kSmallestScaled = 0.0001;
constexpr double kTwoTo63 = 9223372036854775808.0;

// The bounds are lopsided because 2^63 is one past the largest int64 while -2^63 still fits.
// Casting anything outside them, or a NaN, would be undefined behaviour.
Number whole_number(double value, std::string_view what) {
    if (!std::isfinite(value) || value >= kTwoTo63 || value < -kTwoTo63) {
        throw Error(std::string(what) + " comes to " + Number::real(value).text() + ", too large to hold");
    }
    return Number::whole(static_cast<std::int64_t>(value));
}

std::int64_t draw_integer(const Command& command, Number low, Number high, Random& random,
                          const MessageSink& messages) {
    const auto excluded = [&](std::int64_t value) {
        return std::find(command.excepts.begin(), command.excepts.end(), value) != command.excepts.end();
    };
    std::int64_t value = random.integer_inclusive(low.as_whole(), high.as_whole());
    int rerolls = 0;
    while (excluded(value)) {
        value = random.integer_inclusive(low.as_whole(), high.as_whole());
        // Without this cap a range whose integers are all excluded, such as 3:4 with 3 and 4
        // excepted, would loop forever.
        if (++rerolls > kRerollLimit) {
            messages(kTooManyRerolls);
            break;
        }
    }
    return value;
}

}  // namespace

std::optional<Number> changed_value(Number value, const Command& command, bool attribute, Random& random,
                                    const MessageSink& messages) {
    // Both bounds are strict: with greater_than 5, a value of 5 is kept and 6 may change.
    if (command.greater_than && value <= Number::whole(*command.greater_than)) return std::nullopt;
    if (command.less_than && value >= Number::whole(*command.less_than)) return std::nullopt;
    for (const std::int64_t number : command.not_equals)
        if (value == Number::whole(number)) return std::nullopt;
    if (!command.equals.empty() && std::none_of(command.equals.begin(), command.equals.end(),
                                                [&](std::int64_t number) { return value == Number::whole(number); })) {
        return std::nullopt;
    }
    // The draw says when the change does NOT happen, so a chance of c applies with (c + 1) / 101.
    if (command.chance && random.percent_chance(100 - static_cast<double>(*command.chance))) return std::nullopt;

    const std::vector<Number>& parameters = command.parameters;
    // Returned before percents is looked at, so a '%' on a single number scales nothing.
    if (parameters.size() == 1) return parameters[0];
    if (parameters.empty()) return std::nullopt;
    const Number low = parameters[0];
    const Number high = parameters[1];
    // Tested ahead of the whole-number rule, so percentages may have fractional bounds on any
    // object.
    if (command.percents) return percent_range(value, low, high, random);
    if (low.is_real() || high.is_real()) {
        if (!attribute) {
            throw Error("the range " + low.text() + ":" + high.text() + " is not of whole numbers");
        }
        return Number::real(random.real_between(low.as_double(), high.as_double()));
    }
    return Number::whole(draw_integer(command, low, high, random, messages));
}

Number percent_range(Number value, Number low, Number high, Random& random) {
    if (low > high) std::swap(low, high);
    if (value == Number::whole(0)) return value;
    double result = value.as_double() * random.real_between(low.as_double() * 0.01, high.as_double() * 0.01);
    // This matters for real values only: a whole value of 1 scaled by 10% gives 0.1, which rounds
    // to 0 below.
    if (result > 0 && result < kSmallestScaled) result = kSmallestScaled;
    if (value.is_real()) return Number::real(result);
    return whole_number(std::nearbyint(result), "the scaled value");  // the default mode rounds half to even
}

Number drawn_between(Number low, Number high, bool integers, Random& random) {
    // One real bound is enough to make the draw real, even where integers are allowed.
    if (integers && !low.is_real() && !high.is_real()) {
        return Number::whole(random.integer_inclusive(low.as_whole(), high.as_whole()));
    }
    return Number::real(random.real_between(low.as_double(), high.as_double()));
}

Number current_value(double value, bool integer) {
    return integer ? Number::whole(static_cast<std::int64_t>(value)) : Number::real(value);
}

}  // namespace pebble
