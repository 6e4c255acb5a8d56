#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace pebble {

// The shortest text that reads back as the same double, exactly as std::to_chars writes it with no
// format: fixed or scientific, whichever is shorter, fixed on a tie ("0.1", "1e+05", "-0", "inf").
// Written here because not every standard library we build with has it for floating point.
std::string shortest_text(double value);

struct RealRead {
    double value = 0;
    std::size_t used = 0;  // characters read
    std::errc error{};     // result_out_of_range when the number overflows or underflows to zero
};

// A decimal real (digits, '.', an exponent) read as std::from_chars reads it in its general format,
// with the same errors; on an error the value is 0.
RealRead read_real(std::string_view text);

}  // namespace pebble
