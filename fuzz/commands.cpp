// The command parser: a command string as a user or a catalogue gives it.
#include <string_view>

#include "engine/parser.hpp"
#include "util/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view commands(reinterpret_cast<const char*>(data), size);
    try {
        (void)pebble::parse_flags(commands, [](const std::string&) {});
    } catch (const pebble::Error&) {
    }
    try {
        (void)pebble::with_items_expanded(commands);
    } catch (const pebble::Error&) {
    }
    return 0;
}
