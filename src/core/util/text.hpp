#pragma once

#include <string>
#include <string_view>

namespace pebble {

// `text` with every ASCII capital lower-cased; names and tags compare this way.
std::string lower_case(std::string_view text);

// `text` safe to print on one line of a terminal: control characters (C0, DEL and the C1 range
// in UTF-8) are written as escapes ("\n", "\t", "\x1b", "\u009b"), and so is each byte that is
// not part of a well-formed UTF-8 character ("\xff"), so a name from the user's files can neither
// start a line of its own, move the cursor, nor garble the text around it.
std::string printable(std::string_view text);

// `text` as well-formed UTF-8: each byte that is not part of a well-formed character becomes
// U+FFFD, as a page must be valid UTF-8 whatever names the user's files have.
std::string valid_utf8(std::string_view text);

// `text` without the spaces, tabs and line breaks at either end.
std::string_view trimmed(std::string_view text);

// `part` lies inside `text`, as written.
bool contains(std::string_view text, std::string_view part);

// lower_case(text) contains lower_case(part), without making either (tags are matched this way
// for every hitbox).
bool contains_ignoring_case(std::string_view text, std::string_view part);

// The text of the file `name` as read: a UTF-8 byte-order mark at its start (which Windows
// editors write) is left out; UTF-16 text is an Error naming the file ("save it as UTF-8"),
// since its every other byte is zero and nothing in it would read.
std::string_view file_text(std::string_view bytes, const std::string& name);

}  // namespace pebble
