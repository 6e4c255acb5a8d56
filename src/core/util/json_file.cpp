#include "util/json_file.hpp"

#include <span>
#include <string>

#include "util/error.hpp"
#include "util/file_io.hpp"
#include "util/json_error_text.hpp"
#include "util/partial_file.hpp"

namespace pebble {

Json read_json_file(const std::filesystem::path& path) {
    const Bytes bytes = read_whole_file(path);
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::exception& error) {  // a syntax error, or a number too large to hold
        throw Error(path.string() + " is not valid JSON: " + json_error_text(error.what()));
    }
}

void write_json_file(const std::filesystem::path& path, const Json& json) {
    const std::string text = json.dump(4, ' ', true);
    // Replaced whole, so a full disk or a crash midway leaves the earlier file; a symbolic link
    // keeps pointing where it did and the file it names is the one replaced.
    std::error_code no_link;
    const std::filesystem::path target =
        std::filesystem::is_symlink(path, no_link) ? std::filesystem::weakly_canonical(path) : path;
    replace_whole_file(target, "the file", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace pebble
