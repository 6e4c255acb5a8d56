#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "events/event_record.hpp"
#include "events/model_tags.hpp"

namespace pebble {

// Fields of the 12-byte throw event (kind 0x88). Angle, growth, set and base knockback sit at the
// same bits as in a hitbox, but in words 1 and 2. Every other bit is kept, among them the
// throw's type in word 0 bits 25..23.
inline constexpr bits::Field kThrowFields[] = {
    {"damage", 0, 8, 0, "Damage"},
    {"angle", 1, 31, 23, "Angle"},
    {"growth", 1, 22, 14, "Knockback Growth"},
    {"setkb", 1, 13, 5, "Set Knockback"},
    {"base", 2, 31, 23, "Base Knockback"},
    {"element", 2, 22, 19, "Element"},  // the bare element number, 0 to 15
};

// What happens to a thrown fighter. Joins no global list.
class Throw final : public EventRecord {
public:
    static constexpr std::size_t kSize = 12;

    Throw(Bytes data, std::uint32_t offset);

    std::string_view class_name() const override { return "Throw"; }

    // A field by its command-language name (kThrowFields); Error for any other name.
    static bits::Field field(std::string_view name);
    std::uint64_t get(std::string_view name) const { return read(field(name)); }
    std::uint64_t get(const bits::Field& field) const { return read(field); }
    void set(std::string_view name, std::int64_t value) { write(field(name), value); }
    void set(const bits::Field& field, std::int64_t value) { write(field, value); }

    void add_tags(const std::vector<std::string>& new_tags);

    std::vector<std::string> tags{std::string(model_tags::kThrow)};
};

}  // namespace pebble
