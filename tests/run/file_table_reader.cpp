/*
 * Reads a disc image held in memory and turns its file table into a flat list of files with full
 * paths. The table's place and size come from the disc header, and one pass over the entries
 * rebuilds the folder paths from a stack of open folders. The resulting entries then serve for
 * looking up a path and for cutting that file's bytes out of the same image.
 */
#include "run/file_table_reader.hpp"

#include <stdexcept>

namespace pebble::test {
namespace {

constexpr std::size_t kEntrySize = 12;

// Big-endian word at a byte position: 00 00 01 02 gives 258. The cast to unsigned char keeps bytes
// from 0x80 up from being sign-extended into the higher bits.
std::uint32_t be32(const std::string& bytes, std::size_t at) {
    if (at + 4 > bytes.size()) throw std::out_of_range("word past the end at " + std::to_string(at));
    const auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(bytes[at + i])}; };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

}  // namespace

FileTable read_file_table(const std::string& image) {
    const std::string table = image.substr(be32(image, 0x424), be32(image, 0x428));
    FileTable result;
    result.entry_count = be32(table, 8);
    const std::size_t strings = std::size_t{result.entry_count} * kEntrySize;
    const auto name_of = [&](std::size_t entry) {
        // The low 24 bits of the first word are the name's offset from the end of the entries.
        // With 4 entries the names start at 48, so an offset of 5 reads from 53 up to the zero
        // byte.
        const std::size_t at = strings + (be32(table, entry * kEntrySize) & 0xFFFFFF);
        return table.substr(at, table.find('\0', at) - at);
    };
    // A folder entry's second word is its parent, its third the index one past its last child.
    std::vector<std::pair<std::uint32_t, std::string>> open_folders{{result.entry_count, ""}};
    // Entry 0 is the root, so the walk starts at 1. The root's end on the stack is entry_count,
    // which no entry here reaches, so the stack never becomes empty. A folder ending at 5 is
    // closed when entry 5 comes up.
    for (std::uint32_t entry = 1; entry < result.entry_count; ++entry) {
        while (entry >= open_folders.back().first) open_folders.pop_back();
        const std::string path = open_folders.back().second + name_of(entry);
        const std::size_t at = entry * kEntrySize;
        // The first byte of an entry is its kind: zero for a file, anything else for a folder.
        if (table[at] != 0) {
            ++result.folder_count;
            open_folders.emplace_back(be32(table, at + 8), path + "/");
        } else {
            result.files.push_back({entry, path, be32(table, at + 4), be32(table, at + 8)});
        }
    }
    return result;
}

const TableFile& FileTable::file(std::string_view path) const {
    for (const TableFile& candidate : files) {
        if (candidate.path == path) return candidate;
    }
    throw std::runtime_error("the file table has no file " + std::string(path));
}

std::string file_bytes(const std::string& image, const TableFile& file) { return image.substr(file.offset, file.size); }

}  // namespace pebble::test
