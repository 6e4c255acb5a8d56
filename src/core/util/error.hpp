#pragma once

#include <stdexcept>
#include <string>

namespace pebble {

// The one error type of a hard failure. Layers that know more (the file, the fighter,
// the subaction, the command) prepend it as the error travels up; only the front ends report it.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message), message_(message) {}

    const char* what() const noexcept override { return message_.c_str(); }

    // Returns a copy whose message reads "<context>: <message>".
    Error within(const std::string& context) const { return Error(context + ": " + message_); }

private:
    std::string message_;
};

// Runs `body`; an Error escaping it gains `context` in front of its message.
template <typename Body>
decltype(auto) with_context(const std::string& context, Body&& body) {
    try {
        return body();
    } catch (const Error& error) {
        throw error.within(context);
    }
}

}  // namespace pebble
