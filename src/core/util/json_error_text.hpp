#pragma once

#include <string>

namespace pebble {

// A JSON reader's error told for a person editing the file by hand: what was expected and what
// was found in words ("expected a closing brace }, but found the end of the file"), without the
// reader's internal codes and without the text it last read (a value may be huge or hostile).
std::string json_error_text(const std::string& reader_message);

}  // namespace pebble
