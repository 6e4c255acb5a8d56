#include "disc/fst.hpp"

#include <algorithm>
#include <string>

#include "util/error.hpp"

namespace pebble {
namespace {

constexpr std::uint32_t kEntryCount = FST::kStringTableOffset / MeleeFile::kEntrySize;
constexpr std::size_t kNextIndexField = 8;  // a directory's "next": the index behind its contents

// The root's entry count and every directory's "next" index, so that a reader that walks the tree
// (the game, other tools) sees exactly the entries read here, and never loops.
void check_directories(const Bytes& table) {
    const std::uint32_t root_count = read_be32(table, kNextIndexField);
    if (table[0] == 0) throw Error("the file table's root entry is a file, not a directory");
    if (root_count != kEntryCount) {
        throw Error("the file table's root entry counts " + std::to_string(root_count) +
                    " entries, not this game's 1,212");
    }
    std::vector<std::uint32_t> ends{kEntryCount};  // "next" of each directory the scan is inside
    for (std::uint32_t index = 1; index < kEntryCount; ++index) {
        while (index >= ends.back()) ends.pop_back();  // never the root's: index stays below it
        const std::size_t at = std::size_t{index} * MeleeFile::kEntrySize;
        if (table[at] == 0) continue;
        const std::uint32_t next = read_be32(table, at + kNextIndexField);
        if (next <= index || next > ends.back()) {
            throw Error("file table entry " + std::to_string(index) + " (at " + hex(at) +
                        ") is a directory that ends at entry " + std::to_string(next) +
                        "; it must end after itself and inside its parent (at entries " + std::to_string(index + 1) +
                        " to " + std::to_string(ends.back()) + ")");
        }
        ends.push_back(next);
    }
}

}  // namespace

FST::FST(Bytes table) : fst_data(std::move(table)) {
    if (fst_data.size() < kStringTableOffset) {
        throw Error("the file table is " + std::to_string(fst_data.size()) +
                    " bytes, shorter than its 1,212 entries (" + std::to_string(kStringTableOffset) + " bytes)");
    }
    check_directories(fst_data);
    for (std::uint32_t at = 0; at < kStringTableOffset; at += MeleeFile::kEntrySize) {
        if (fst_data[at] != 0) continue;  // a directory
        entries.emplace_back(fst_data, at, kStringTableOffset);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const MeleeFile& a, const MeleeFile& b) { return a.offset() < b.offset(); });
}

MeleeFile* FST::find_file(std::string_view name) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const MeleeFile& file) {
        return std::string_view(file.name).find(name) != std::string_view::npos;
    });
    return found == entries.end() ? nullptr : &*found;
}

void FST::write_file_entries() {
    for (const MeleeFile& file : entries) {
        std::copy(file.entry_data.begin(), file.entry_data.end(), fst_data.begin() + file.fst_offset);
    }
}

}  // namespace pebble
