#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "util/bytes.hpp"

namespace pebble {

// One constant of "PlCo.dat" that commands change: a big-endian 4-byte value at a file offset
// (counted from the start of the file, the archive header included).
struct CommonConstant {
    std::string_view name;  // as commands name it: |common_shield_hp 70%:135%| -> shield_hp
    std::uint32_t offset;
    bool integer;  // an unsigned 32-bit number; otherwise a single-precision real
};

inline constexpr CommonConstant kCommonConstants[] = {
    {"l_cancel_leniency", 0xA0C4, true},   {"l_cancel_divisor", 0xA0C8, false}, {"knockback_multiplier", 0xA0FC, false},
    {"hitstun_multiplier", 0xA134, false}, {"base_hitlag", 0xA17C, false},      {"shield_hp", 0xA240, false},
    {"shield_release", 0xA248, false},     {"shield_stun", 0xA270, false},      {"air_dodge_speed", 0xA318, false},
    {"air_dodge_lag", 0xA324, false},      {"ledge_timeout", 0xA478, true},     {"ledge_invincibility", 0xA47C, true},
    {"respawn_timer", 0xA4E0, true},
};

// The constant named `name`, or nothing.
std::optional<CommonConstant> find_common_constant(std::string_view name);

// Error when the constant's four bytes cannot hold `value`: for an integer constant anything but
// a whole number from 0 to 2^32 - 1, for a real one a NaN, an infinity or a number beyond single
// precision's range.
void check_constant_value(const CommonConstant& constant, double value);

// The constants that apply to all fighters, read and written in place in the disc file's own
// buffer of "PlCo.dat": a change here is a change to the image's file.
class PlCo {
public:
    static constexpr std::string_view kFileName = "PlCo.dat";

    // Refuses (Error naming the file) a buffer too short to hold every constant. `file_name` names
    // the image file in messages: the lookup may have taken a longer name that contains kFileName.
    explicit PlCo(SharedBytes data, std::string_view file_name = kFileName);

    // An integer constant reads as a whole number, a real one as its single-precision value.
    double value(const CommonConstant& constant) const;
    // Error (check_constant_value) when the four bytes cannot hold `value`.
    void set_value(const CommonConstant& constant, double value);

    const SharedBytes& data() const { return data_; }

private:
    SharedBytes data_;
};

}  // namespace pebble
