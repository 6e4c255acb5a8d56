#pragma once

#include <compare>
#include <cstdint>
#include <string>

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

}  // namespace pebble
