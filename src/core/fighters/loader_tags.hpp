#pragma once

#include <string>
#include <vector>

namespace pebble {

// What a command can select by, read from the very tables the loader tags records from (the
// model's fixed tags, the move tags, the common subactions and attributes, each fighter's name
// and descriptor tables), each name made a tag as the loader makes it (compact_tag). Each list
// in the order the model gives them, without repeats; no image is needed.

// Every tag a loaded fighter's records can carry, the numbered ones aside.
std::vector<std::string> loader_tags();
// The tag each attribute carries for its name: the common ones first, then each fighter's own.
std::vector<std::string> attribute_name_tags();

}  // namespace pebble
