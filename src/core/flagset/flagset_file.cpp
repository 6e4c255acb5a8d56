/*
 * Loads flagset text from disk byte for byte, handing the size limit to read_whole_file.
 */
#include "flagset/flagset_file.hpp"

#include "util/file_io.hpp"

namespace pebble {

std::string read_flagset_file(const std::filesystem::path& path) {
    const Bytes bytes = read_whole_file(path, kMaxFlagsetFileSize);
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace pebble
