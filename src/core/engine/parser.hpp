#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/command.hpp"
#include "util/message_sink.hpp"

namespace pebble {

// The command string as commands: `/name/` items expanded, element names (events/elements.hpp)
// replaced by their numbers in element order, then each
// command between bars read into a Command. No random draws. A parameter that is not a number (or a
// number too large or too small to hold) is an Error that quotes the command. `warnings` gets one
// line for each stretch of text outside bars, which reads as no command.
CommandList parse_flags(std::string_view commands, const MessageSink& warnings = {});

// The command string with its `/name/` items taken out (each with its two slashes), every
// other '/' removed, and the commands of the items' expansions appended.
std::string with_items_expanded(std::string_view commands);

// The delimited-item scan: from the left, an item runs from a `start` character to the next
// `end` character (delimiters are never shared; text between items is skipped). When a line
// break or the end of the text comes first, no item starts there and the scan goes on from the
// next character.
std::vector<std::string> get_all_substrings(std::string_view text, char start, char end);

// The same scan, with the text it passes over: what lies before, between and after the items
// (unclosed start characters included), one piece per stretch.
struct DelimitedItems {
    std::vector<std::string> items;
    std::vector<std::string> skipped;
};
DelimitedItems scan_items(std::string_view text, char start, char end);

// Every run of digits that follows `symbol` directly or after spaces, in order. Only digits are
// read: a sign or a decimal point stops a number.
std::vector<std::string> numbers_after(std::string_view text, char symbol);

// One command's text, as it stands between its bars after element names are replaced.
Command parse_flag(std::string_view command);

}  // namespace pebble
