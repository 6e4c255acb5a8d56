#pragma once

#include <functional>
#include <string>

namespace pebble {

// Where a run's soft-failure lines go (standard output for the command line; the window and
// tests capture them). One call per line, without the line break.
using MessageSink = std::function<void(const std::string&)>;

}  // namespace pebble
