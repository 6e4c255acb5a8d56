#pragma once

#include <string>

#include "util/error.hpp"

namespace pebble::test {

// The message of the Error that `body` throws, or "no error".
template <typename Body>
std::string thrown_message(Body&& body) {
    try {
        body();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

}  // namespace pebble::test
