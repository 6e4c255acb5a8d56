#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace pebble {

using Json = nlohmann::ordered_json;

// The window's JSON files are read and written whole; member order is kept. Failures are Errors
// naming the file.
Json read_json_file(const std::filesystem::path& path);
// Written indented by 4 spaces, non-ASCII escaped, so the files diff and share cleanly; the
// earlier file is replaced whole or not at all.
void write_json_file(const std::filesystem::path& path, const Json& json);

}  // namespace pebble
