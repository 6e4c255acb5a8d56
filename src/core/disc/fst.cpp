#include "disc/fst.hpp"

#include <algorithm>
#include <string>

#include "util/error.hpp"

namespace pebble {

FST::FST(Bytes table) : fst_data(std::move(table)) {
    if (fst_data.size() < kStringTableOffset) {
        throw Error("the file table is " + std::to_string(fst_data.size()) + " bytes, shorter than its 1,212 entries (" +
                    std::to_string(kStringTableOffset) + " bytes)");
    }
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
