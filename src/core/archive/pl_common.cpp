/*
 * Reads and writes single constants directly in the shared buffer of the file. The constructor
 * proves that every listed constant fits, and value() and set_value() then use the table's offsets
 * without a range check of their own. Integers and reals share the same 4-byte words and differ
 * only in how the word is converted.
 */
#include "archive/pl_common.hpp"

#include <cmath>

#include "util/bit_cast.hpp"
#include "util/error.hpp"
#include "util/real_text.hpp"

namespace pebble {
namespace {

// The smallest magnitude that rounds to infinity in single precision: FLT_MAX plus half an ulp.
constexpr double kSingleOverflow = 0x1.ffffffp127;
constexpr double kTwoTo32 = 4294967296.0;

}  // namespace

std::optional<CommonConstant> find_common_constant(std::string_view name) {
    for (const CommonConstant& constant : kCommonConstants)
        if (constant.name == name) return constant;
    return std::nullopt;
}

PlCo::PlCo(SharedBytes data, std::string_view file_name) : data_(std::move(data)) {
    if (!data_) throw Error(std::string(file_name) + ": no data");
    for (const CommonConstant& constant : kCommonConstants) {
        with_context(std::string(file_name), [&] {
            check_range(data_->size(), constant.offset, 4, "the constant " + std::string(constant.name));
        });
    }
}

double PlCo::value(const CommonConstant& constant) const {
    const std::uint32_t word = read_be32(*data_, constant.offset);
    // Both conversions are exact, since a double holds every 32-bit integer and every
    // single-precision number.
    return constant.integer ? static_cast<double>(word) : static_cast<double>(bit_cast<float>(word));
}

void check_constant_value(const CommonConstant& constant, double value) {
    const auto refuse = [&](std::string_view what) {
        return Error("the common constant " + std::string(constant.name) + " " + std::string(what) + ", not " +
                     shortest_text(value));
    };
    // The range test is written as a negation so that a NaN, which fails every comparison, is
    // refused too.
    if (constant.integer && (!(value >= 0 && value < kTwoTo32) || std::floor(value) != value)) {
        throw refuse("takes whole numbers from 0 to 4294967295");
    }
    // A number just above FLT_MAX that still rounds down to it is accepted; 3.41e38 is refused.
    if (!constant.integer && (!std::isfinite(value) || std::abs(value) >= kSingleOverflow)) {
        throw refuse("takes numbers within single precision");
    }
}

void PlCo::set_value(const CommonConstant& constant, double value) {
    // Must come before the casts, which are undefined for a value out of range; a refusal leaves
    // the buffer untouched.
    check_constant_value(constant, value);
    const std::uint32_t word =
        constant.integer ? static_cast<std::uint32_t>(value) : bit_cast<std::uint32_t>(static_cast<float>(value));
    write_be32(*data_, constant.offset, word);
}

}  // namespace pebble
