#pragma once

#include <cstdint>
#include <filesystem>

#include "util/bytes.hpp"

#include <nlohmann/json_fwd.hpp>

namespace pebble {

using Json = nlohmann::ordered_json;

// No file of ours nests deeper; a deeper one is a wrong or hostile file, refused before it is
// built (printing or freeing a value recurses once per level).
inline constexpr int kMaxJsonDepth = 64;

// The one reader of every JSON file we read. The size is checked before a byte is read; a file
// larger than `max_size`, nested deeper than kMaxJsonDepth, holding a number too large for a
// double or not JSON at all is an Error naming the file, line and column, never the value found
// there (it may be huge or hold line breaks). Member order is kept.
Json read_json_file(const std::filesystem::path& path, std::uint64_t max_size);
// The same for the bytes of the file `path` already read, so that what is parsed is what was read.
Json parse_json_file(const Bytes& bytes, const std::filesystem::path& path);
// Written indented by 4 spaces, non-ASCII escaped, so the files diff and share cleanly; the
// earlier file is replaced whole or not at all.
void write_json_file(const std::filesystem::path& path, const Json& json);

}  // namespace pebble
