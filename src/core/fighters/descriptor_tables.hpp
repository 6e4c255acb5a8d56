#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pebble {

// Subactions first..last (inclusive) get this friendly name.
struct SubactionNameRange {
    std::uint16_t first;
    std::uint16_t last;
    std::string_view name;
};

// One named attribute of a special or article block: its offset inside the block.
struct AttributeEntry {
    std::uint32_t offset;
    std::string_view name;
    bool integer;
};

// What a descriptor adds beyond the roster row: special subaction names, and the attributes of
// the special block and of each article block, in the order they join the fighter.
struct DescriptorTables {
    std::span<const SubactionNameRange> subaction_names;
    std::span<const AttributeEntry> special_attributes;
    std::span<const std::span<const AttributeEntry>> article_attributes;
};

// The special names and block attributes of the fighter whose descriptor is `descriptor`
// (e.g. "ft_bowser"), or nullptr for the fighters that only set their number.
const DescriptorTables* find_descriptor_tables(std::string_view descriptor);

}  // namespace pebble
