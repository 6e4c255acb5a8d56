/*
 * Lays out a small disc image in memory and streams it to disk from front to back. The file table
 * is built first with zero offsets, because its length decides where the first file can start;
 * positions are then chosen in storage order and patched into the table before anything is
 * written. The writer only moves forward, so header, executable, table and files have to go out in
 * the order of their offsets.
 */
#include "gamecube_image.hpp"

#include <algorithm>
#include <fstream>
#include <map>

#include "disc/disc_image.hpp"
#include "sample_random.hpp"
#include "util/error.hpp"

namespace pebble::sample {
namespace {

constexpr std::uint32_t kApploaderOffset = 0x2440;
constexpr std::uint32_t kDolOffset = 0x1E800;
constexpr std::uint32_t kEntrySize = 12;
constexpr std::uint64_t kFirstFileAlignment = 0x8000;
constexpr std::uint32_t kRegionWord = 0x458;  // in the disc's second header

// Rounds up to a multiple of `to`, which need not be a power of two but must not be zero:
// align(10, 4) is 13 / 4 * 4 = 12, and a multiple stays as it is.
std::uint64_t align(std::uint64_t value, std::uint64_t to) { return (value + to - 1) / to * to; }

void put_text(Bytes& bytes, std::size_t at, std::string_view text) {
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// The bytes hold the entries followed by their names. `file_entry` lets the caller find an entry
// again once the file's offset is known.
struct Table {
    Bytes bytes;
    std::vector<std::size_t> file_entry;  // entry index of each plan file
};

// Root files first, then each folder with its files, in the order the plan names them.
Table build_table(const ImagePlan& plan) {
    std::vector<std::string> folders;
    std::map<std::string, std::vector<std::size_t>> members;
    std::vector<std::size_t> root_files;
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const std::string& path = plan.files[i].path;
        const std::size_t slash = path.find('/');
        if (slash == std::string::npos) {
            root_files.push_back(i);
            continue;
        }
        const std::string folder = path.substr(0, slash);
        if (!members.count(folder)) folders.push_back(folder);
        members[folder].push_back(i);
    }
    const std::size_t entries = 1 + folders.size() + plan.files.size();
    if (entries != plan.entry_count) {
        throw Error("sample image plan has " + std::to_string(entries) + " table entries, not " +
                    std::to_string(plan.entry_count));
    }
    Bytes strings;
    Table table{Bytes(entries * kEntrySize, 0), std::vector<std::size_t>(plan.files.size())};
    const auto name_offset = [&](std::string_view name) {
        const auto at = static_cast<std::uint32_t>(strings.size());
        strings.insert(strings.end(), name.begin(), name.end());
        strings.push_back(0);
        return at;
    };
    // An entry is three big-endian words: the folder flag in the top byte with the name offset
    // below it, then `a` and `b`. For a file these are disc offset and size; for a folder `b` is
    // the index just past its last entry.
    const auto set_entry = [&](std::size_t index, bool folder, std::uint32_t name, std::uint32_t a, std::uint32_t b) {
        write_be32(table.bytes, index * kEntrySize, (folder ? 0x01000000u : 0u) | name);
        write_be32(table.bytes, index * kEntrySize + 4, a);
        write_be32(table.bytes, index * kEntrySize + 8, b);
    };
    set_entry(0, true, name_offset(""), 0, static_cast<std::uint32_t>(entries));
    std::size_t next = 1;
    for (const std::size_t file : root_files) table.file_entry[file] = next++;
    for (const std::string& folder : folders) {
        // A folder's files have to follow it directly, since only the end index tells where it
        // stops: a folder at entry 4 with two files gets 4 + 1 + 2 = 7 and its files take 5 and 6.
        const std::size_t folder_entry = next++;
        set_entry(folder_entry, true, name_offset(folder), 0,
                  static_cast<std::uint32_t>(folder_entry + 1 + members[folder].size()));
        for (const std::size_t file : members[folder]) table.file_entry[file] = next++;
    }
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const std::string& path = plan.files[i].path;
        // For a root file find() gives npos, and npos + 1 wraps to 0, so the whole path is the
        // name. Offset and size stay zero until the files are placed.
        set_entry(table.file_entry[i], false, name_offset(path.substr(path.find('/') + 1)), 0, 0);
    }
    table.bytes.insert(table.bytes.end(), strings.begin(), strings.end());
    return table;
}

Bytes build_system_area(const ImagePlan& plan, std::uint32_t table_offset, std::uint32_t table_size) {
    Bytes area(kDolOffset, 0);
    put_text(area, DiscImage::kGameIdOffset, plan.game_id);
    area[DiscImage::kRevisionOffset] = plan.disc_version;
    write_be32(area, DiscImage::kMagicWordOffset, DiscImage::kGameCubeMagic);
    put_text(area, 0x20, plan.title);
    write_be32(area, DiscImage::kDolOffsetWord, kDolOffset);
    write_be32(area, DiscImage::kFstOffsetWord, table_offset);
    write_be32(area, DiscImage::kFstSizeWord, table_size);
    write_be32(area, 0x42C, table_size);
    write_be32(area, kRegionWord, plan.region);
    put_text(area, kApploaderOffset, "2026/12/15");
    write_be32(area, kApploaderOffset + 0x10, 0x81200000);  // entry point
    write_be32(area, kApploaderOffset + 0x14, 0x100);       // code size
    return area;
}

class Writer {
public:
    explicit Writer(const std::filesystem::path& path) : out_(path, std::ios::binary | std::ios::trunc) {
        if (!out_) throw Error("cannot write the sample image " + path.string());
    }
    void put(std::span<const std::uint8_t> bytes) {
        out_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        position_ += bytes.size();
    }
    void fill_to(std::uint64_t offset, std::uint8_t value) {
        const Bytes block(64 * 1024, value);
        while (position_ < offset)
            put(std::span(block.data(), std::min<std::uint64_t>(block.size(), offset - position_)));
    }
    // Repeats one random block of 1 MiB, so a huge padding needs little memory: 2.5 MiB is the
    // block twice and then its first half.
    void pattern(std::uint64_t count, SampleRandom& random) {
        const Bytes block = random.bytes(1 << 20);
        for (; count > 0;) {
            const std::uint64_t part = std::min<std::uint64_t>(count, block.size());
            put(std::span(block.data(), part));
            count -= part;
        }
    }
    std::uint64_t position() const { return position_; }
    // put() does not check the stream; its error state persists, so an earlier failed write is
    // also reported here, after closing has flushed the rest.
    void finish(const std::filesystem::path& path) {
        out_.close();
        if (!out_) throw Error("cannot write the sample image " + path.string());
    }

private:
    std::ofstream out_;
    std::uint64_t position_ = 0;
};

}  // namespace

// `storage_order` must not be empty and should name each file once: a file left out keeps offset
// and size 0 in the table. `dol_region` must be at least the executable's length, or the table
// would land behind the offset the header gives.
void write_gamecube_image(const std::filesystem::path& path, const ImagePlan& plan) {
    Table table = build_table(plan);
    const auto table_offset = static_cast<std::uint32_t>(align(kDolOffset + plan.dol_region, 4));
    const auto table_size = static_cast<std::uint32_t>(table.bytes.size());
    SampleRandom random("gaps", plan.variant);

    // Place the files: small gaps between them, a few of them filled with junk.
    std::vector<std::uint64_t> offsets(plan.files.size());
    std::vector<std::uint64_t> sizes(plan.files.size());
    std::uint64_t position = align(table_offset + table_size, kFirstFileAlignment);
    for (const std::size_t file : plan.storage_order) {
        offsets[file] = position;
        sizes[file] = plan.files[file].data.size();
        // A 10-byte file at 0x28000 with a drawn gap of 5 ends at 0x2800F, so the next starts at
        // 0x28010.
        position = align(position + sizes[file] + random.between(0, 96), 4);
    }
    const std::size_t last = plan.storage_order.back();
    const std::uint64_t natural_end = offsets[last] + sizes[last];
    // Growing the recorded size, not just the image, makes the padding part of the last file; a
    // `pad_to` at or below the natural end changes nothing.
    if (plan.pad_to > natural_end) sizes[last] = plan.pad_to - offsets[last];
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        write_be32(table.bytes, table.file_entry[i] * kEntrySize + 4, static_cast<std::uint32_t>(offsets[i]));
        write_be32(table.bytes, table.file_entry[i] * kEntrySize + 8, static_cast<std::uint32_t>(sizes[i]));
    }

    Writer out(path);
    out.put(build_system_area(plan, table_offset, table_size));
    out.put(plan.dol);
    out.fill_to(table_offset, 0);
    out.put(table.bytes);
    for (const std::size_t file : plan.storage_order) {
        out.fill_to(offsets[file], static_cast<std::uint8_t>(random.between(0, 3) == 0 ? 0xA5 : 0));
        out.put(plan.files[file].data);
        if (sizes[file] > plan.files[file].data.size()) out.pattern(sizes[file] - plan.files[file].data.size(), random);
    }
    // Unpadded images keep some trailing bytes behind their last file, as dumps of a disc do.
    if (plan.pad_to == 0) out.fill_to(align(out.position(), kFirstFileAlignment) + kFirstFileAlignment, 0x5A);
    out.finish(path);
}

}  // namespace pebble::sample
