#pragma once

#include <string>

#include "util/message_sink.hpp"

namespace pebble {

// A warning about the player's own input (a command that changes nothing, a number that is not
// taken as written): one "warning: <what>" line among the messages, or, in a strict run, the
// Error that ends the run before anything is written.
void warn_input(const MessageSink& messages, bool strict, const std::string& what);

// The same for code that hands its sink whole "warning: ..." lines (the parser).
MessageSink input_warning_lines(MessageSink messages, bool strict);

}  // namespace pebble
