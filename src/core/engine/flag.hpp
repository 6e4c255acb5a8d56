#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pebble {

// A number of the command language. It keeps the kind it was written in, because whole and
// real numbers are treated differently: integer against real draws, rounding back to whole
// numbers, and fields that hold whole numbers only.
class Number {
public:
    static Number whole(std::int64_t value) { return Number(false, value, 0); }
    static Number real(double value) { return Number(true, 0, value); }

    bool is_real() const { return real_; }
    std::int64_t as_whole() const { return whole_; }  // only for a whole number
    double as_double() const { return real_ ? real_value_ : static_cast<double>(whole_); }

    // By value, exactly, whatever the kinds (a real NaN is unordered).
    friend std::partial_ordering operator<=>(const Number& a, const Number& b);
    friend bool operator==(const Number& a, const Number& b) { return (a <=> b) == 0; }

    // "5", "-0.05", "2.0": a real always shows a decimal point or an exponent.
    std::string text() const;

private:
    Number(bool real, std::int64_t whole, double real_value) : real_(real), whole_(whole), real_value_(real_value) {}

    bool real_;
    std::int64_t whole_;
    double real_value_;
};

// One parsed command.
struct Flag {
    std::string written;  // the command as cut out from between its bars, for messages
    std::string text;     // the same, with the bracket of special instructions taken out
    std::vector<Number> parameters;
    std::vector<std::string> key_phrases;  // split at '_'; the last is the property word
    bool separator = false;                // two or more parameters: a range
    bool percents = false;                 // the range is a percentage of the current value
    std::size_t property_index = 0;
    std::optional<std::int64_t> greater_than;
    std::optional<std::int64_t> less_than;
    std::vector<std::int64_t> not_equals;
    std::vector<std::int64_t> equals;
    std::optional<std::int64_t> chance;  // never 0: a chance of 0 counts as absent
    std::vector<std::int64_t> excepts;   // values an integer range must not produce

    // `|hitbox_damage [<5] 1:4|`: how messages name the command.
    std::string quoted() const { return "command |" + written + "|"; }
};

// The commands in the order they stand in the expanded command string.
struct Flagset {
    std::vector<Flag> flags;
};

}  // namespace pebble
