#include "run/data_files.hpp"

#include <string>

#include "util/error.hpp"

namespace pebble {

std::filesystem::path require(const DataFile& file) {
    const std::filesystem::path path(file.path);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        throw Error("missing data file " + path.string() + " (" + std::string(file.purpose) + ")");
    }
    return path;
}

}  // namespace pebble
