/*
 * Creates a uniquely named folder for a test and deletes it with its contents on destruction.
 */
#include "support/temp_folder.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace pebble::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pebble-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real name only after this call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder from " + pattern);
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace pebble::test
