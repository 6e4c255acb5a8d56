#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "events/event_record.hpp"
#include "events/event_registry.hpp"

namespace pebble {

// Fields of the 20-byte hitbox event (kind 0x2C) by their command-language names. Bits not
// named here (the command byte, word 0 bits 23..18 and 10..9, word 3 bits 4..0, word 4 bits 17
// and 1..0) are never interpreted.
inline constexpr bits::Field kHitboxFields[] = {
    {"bone", 0, 17, 11},
    {"damage", 0, 8, 0, "Damage"},
    {"size", 1, 31, 16, "Size"},
    {"zoffset", 1, 15, 0},
    {"yoffset", 2, 31, 16},
    {"xoffset", 2, 15, 0},
    {"angle", 3, 31, 23, "Angle"},  // 361 is the special "sakurai" angle
    {"growth", 3, 22, 14, "Knockback Growth"},
    {"setkb", 3, 13, 5, "Set Knockback"},  // 0: no set knockback
    {"base", 4, 31, 23, "Base Knockback"},
    {"element", 4, 22, 18, "Element"},  // index into kElements
    {"shielddamage", 4, 16, 10, "Shield Damage"},
    {"sfx", 4, 9, 2, "SFX"},
};

// An attack area of a move, decoded from a script or read as a projectile's 20 bytes.
class Hitbox final : public EventRecord {
public:
    static constexpr std::size_t kSize = 20;

    // The only way to make one: it joins `registry.all_hitboxes` at once. Its tags start as
    // "hitbox", plus "Exclude" when its element is 8 or 11 at this moment.
    static std::shared_ptr<Hitbox> create(Bytes data, std::uint32_t offset, EventRegistry& registry);

    std::string_view class_name() const override { return "Hitbox"; }

    // A field by its command-language name (kHitboxFields); Error for any other name.
    static bits::Field field(std::string_view name);
    // Reads are unsigned; a write keeps the low bits that fit (two's complement for a negative
    // value). Code that reads many hitboxes looks its field up once and passes it.
    std::uint64_t get(std::string_view name) const { return read(field(name)); }
    std::uint64_t get(const bits::Field& field) const { return read(field); }
    void set(std::string_view name, std::int64_t value) { write(field(name), value); }
    void set(const bits::Field& field, std::int64_t value) { write(field, value); }

    // True when some tag, lower-cased, occurs inside `text`, lower-cased ("smash" matches "fsmash").
    bool check_tags(std::string_view text) const;
    // Appends every tag in order, also those already present.
    void add_tags(const std::vector<std::string>& new_tags);

    std::vector<std::string> tags;
    int power_rating = 0;

private:
    Hitbox(Bytes data, std::uint32_t offset);
};

}  // namespace pebble
