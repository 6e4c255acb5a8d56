#include "fighter_archive.hpp"

namespace pebble::sample {

Bytes fighter_archive(std::string_view archive_name, std::uint32_t variant) {
    Bytes bytes(64, 0);
    for (std::size_t i = 0; i < archive_name.size(); ++i) bytes[i] = static_cast<std::uint8_t>(archive_name[i]);
    bytes[63] = static_cast<std::uint8_t>(variant);
    return bytes;
}

}  // namespace pebble::sample
