// Gecko code text, as it stands in a command.
#include <string_view>

#include "gecko/gecko_code.hpp"
#include "util/error.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)pebble::read_gecko_code(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const pebble::Error&) {
    }
    return 0;
}
