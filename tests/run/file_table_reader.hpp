#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pebble::test {

struct TableFile {
    std::uint32_t entry;  // index in the table
    std::string path;     // folders included, "audio/menu01.hps"
    std::uint32_t offset;
    std::uint32_t size;
};

// An image's file table read the way the GameCube format defines it (the root entry gives the
// entry count, the names follow the last entry), independently of the program's own reader.
struct FileTable {
    std::uint32_t entry_count = 0;
    std::uint32_t folder_count = 0;  // the root not counted
    std::vector<TableFile> files;    // in table order

    // The file with this path; throws naming it when there is none.
    const TableFile& file(std::string_view path) const;
};

FileTable read_file_table(const std::string& image);

// The file's bytes inside the image.
std::string file_bytes(const std::string& image, const TableFile& file);

}  // namespace pebble::test
