/*
 * Sends a warning to the message sink or, in a strict run, throws it as an Error; an empty sink
 * drops it.
 */
#include "util/input_warning.hpp"

#include <string_view>
#include <utility>

#include "util/error.hpp"

namespace pebble {
namespace {

constexpr std::string_view kWarningPrefix = "warning: ";

}  // namespace

void warn_input(const MessageSink& messages, bool strict, const std::string& what) {
    if (strict) throw Error(what);
    if (messages) messages(std::string(kWarningPrefix) + what);
}

MessageSink input_warning_lines(MessageSink messages, bool strict) {
    return [messages = std::move(messages), strict](const std::string& line) {
        // The prefix comes off because warn_input adds its own, and the strict Error carries none.
        const std::string what = line.starts_with(kWarningPrefix) ? line.substr(kWarningPrefix.size()) : line;
        warn_input(messages, strict, what);
    };
}

}  // namespace pebble
