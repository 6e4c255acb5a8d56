#pragma once

#include <string>

namespace pebble {

// A JSON reader's error told for a person editing the file by hand: the line and column, then
// what was expected and what was found there in words ("expected a closing brace }, but found
// the end of the file"), without the reader's internal codes.
std::string json_error_text(const std::string& reader_message);

}  // namespace pebble
