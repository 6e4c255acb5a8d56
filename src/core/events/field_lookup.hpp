#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "util/bitfield.hpp"
#include "util/error.hpp"

namespace pebble {

// A field of a record kind's table, for the record's own code: a name not in the table does
// not compile.
template <std::size_t N>
consteval bits::Field field_of(const bits::Field (&table)[N], std::string_view name) {
    return bits::find_field(table, name).value();
}

// A field of a record kind's table by its command-language name; Error naming the record
// kind when it has no such field.
template <std::size_t N>
bits::Field field_named(const bits::Field (&table)[N], std::string_view name, std::string_view record) {
    if (const auto field = bits::find_field(table, name)) return *field;
    throw Error(std::string(record) + " has no field \"" + std::string(name) + "\"");
}

}  // namespace pebble
