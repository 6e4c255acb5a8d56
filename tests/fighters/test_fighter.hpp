#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive/test_archive.hpp"
#include "events/event_registry.hpp"
#include "fighters/fighter.hpp"

namespace pebble::test {

// A hitbox event (command 0x2C) with the named fields set, the others 0.
Bytes hitbox_event(const std::vector<std::pair<std::string_view, std::int64_t>>& fields);
// A throw event (command 0x88) of the given damage.
Bytes throw_event(std::int64_t damage);
// An 8-byte event that is neither a hitbox nor a throw.
Bytes eight_byte_event();
// `parts` in order, then the end of the script.
Bytes script_of(std::initializer_list<Bytes> parts);

// A Fighter built from a small archive of `count` subactions: each has an empty script unless
// `scripts` gives one. The common attribute block is 384 bytes of `attribute_fill`.
struct TestFighter {
    TestFighter(std::string name, const std::map<std::size_t, Bytes>& scripts, std::size_t count = 300);

    EventRegistry registry;
    MessageLog messages;
    FighterArchive archive;
    std::unique_ptr<Fighter> fighter;
};

}  // namespace pebble::test
