/*
 * Reads the whole file under the size limit and passes its bytes to file_text as characters, with
 * the path.
 */
#include "flagset/flagset_file.hpp"

#include "util/file_io.hpp"
#include "util/text.hpp"

namespace pebble {

std::string read_flagset_file(const std::filesystem::path& path) {
    const Bytes bytes = read_whole_file(path, kMaxFlagsetFileSize);
    return std::string(
        file_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path.string()));
}

}  // namespace pebble
