#include "util/real_text.hpp"

#include <fast_float/fast_float.h>
#include <fmt/format.h>
#include <cmath>

namespace pebble {
namespace {

// A finite nonzero magnitude as significant digits and the place of the decimal point:
// 0.<digits> × 10^point.
struct Decimal {
    std::string digits;
    int point = 0;
};

// {fmt} gives the shortest digits (as "123.45", "1e+20", "1.5e-07"); only its layout differs.
Decimal shortest_digits(double magnitude) {
    const std::string text = fmt::format("{}", magnitude);
    const std::size_t e = text.find('e');
    const std::string mantissa = text.substr(0, e);
    const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
    const std::size_t dot = mantissa.find('.');
    Decimal decimal;
    decimal.point = static_cast<int>(dot == std::string::npos ? mantissa.size() : dot) + exponent;
    for (const char c : mantissa)
        if (c != '.') decimal.digits += c;
    const std::size_t first = decimal.digits.find_first_not_of('0');
    decimal.digits.erase(0, first);
    decimal.point -= static_cast<int>(first);
    decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
    return decimal;
}

// A whole number is written out in full, exactly: of the texts of one length the standard takes the
// nearest, and past 2^53 the shortest digits padded with zeros are not.
std::string fixed_form(const Decimal& d, double magnitude) {
    const int count = static_cast<int>(d.digits.size());
    if (d.point <= 0) return "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
    if (d.point >= count) return fmt::format("{:.0f}", magnitude);
    return d.digits.substr(0, static_cast<std::size_t>(d.point)) + "." +
           d.digits.substr(static_cast<std::size_t>(d.point));
}

std::string scientific_form(const Decimal& d) {
    const int exponent = d.point - 1;
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    return text + fmt::format("e{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
}

bool has_any(std::string_view text, std::string_view characters) {
    return text.find_first_of(characters) != std::string_view::npos;
}

}  // namespace

std::string shortest_text(double value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const double magnitude = std::abs(value);
    const Decimal decimal = shortest_digits(magnitude);
    std::string fixed = fixed_form(decimal, magnitude);
    std::string scientific = scientific_form(decimal);
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

RealRead read_real(std::string_view text) {
    RealRead read;
    const auto [end, error] =
        fast_float::from_chars(text.data(), text.data() + text.size(), read.value, fast_float::chars_format::general);
    read.used = static_cast<std::size_t>(end - text.data());
    read.error = error;
    // fast_float rounds past the range to infinity or zero; the standard calls both out of range.
    const std::string_view mantissa = text.substr(0, std::min(read.used, text.find_first_of("eE")));
    const bool out_of_range = has_any(mantissa, "0123456789") &&
                              (std::isinf(read.value) || (read.value == 0 && has_any(mantissa, "123456789")));
    if (error == std::errc() && out_of_range) read.error = std::errc::result_out_of_range;
    if (read.error != std::errc()) read.value = 0;
    return read;
}

}  // namespace pebble
