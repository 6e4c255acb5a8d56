/*
 * Builds small disc images in memory for the tests. tiny_image fills the whole length with a
 * pattern, then lays the header words, the table from file_table and the files' data over it, so
 * later steps overwrite earlier ones.
 */
#include "disc/tiny_image.hpp"

#include <algorithm>

#include "disc/disc_image.hpp"
#include "disc/fst.hpp"

namespace pebble::test {
namespace {

constexpr std::uint32_t kDirectoryKind = 0x01000000;

// The bytes must fit inside the image, as the copy neither checks nor grows it.
void put(Bytes& image, std::uint64_t offset, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

// Values run from 1 to 251 and are never zero, so leftover gap bytes can't pass for zero fill.
std::uint8_t gap_byte(std::uint64_t position) { return static_cast<std::uint8_t>(1 + position % 251); }

Bytes counting(std::size_t size, std::uint8_t first) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

Bytes file_table(const std::vector<TinyFile>& entries) {
    Bytes table(FST::kStringTableOffset, 0);
    Bytes strings{0};  // the root's empty name, shared by the filler directories
    write_be32(table, 0, kDirectoryKind);
    write_be32(table, 8, kTinyEntryCount);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TinyFile& entry = entries[i];
        const std::size_t at = (i + 1) * MeleeFile::kEntrySize;
        // The top byte holds the kind and the rest the name's offset in the strings: the first
        // name is at 1, and after "a.dat" the next is at 7.
        write_be32(table, at, (entry.directory ? kDirectoryKind : 0) | static_cast<std::uint32_t>(strings.size()));
        write_be32(table, at + 4, entry.offset);
        write_be32(table, at + 8, static_cast<std::uint32_t>(entry.data.size()));
        strings.insert(strings.end(), entry.name.begin(), entry.name.end());
        strings.push_back(0);
    }
    for (std::size_t i = entries.size() + 1; i < kTinyEntryCount; ++i) {
        write_be32(table, i * MeleeFile::kEntrySize, kDirectoryKind);
        // A directory's last word is the index after its final entry, so i + 1 leaves it empty.
        write_be32(table, i * MeleeFile::kEntrySize + 8, static_cast<std::uint32_t>(i + 1));  // empty
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

Bytes tiny_image(const std::vector<TinyFile>& entries, std::uint64_t length) {
    Bytes image(length);
    for (std::uint64_t i = 0; i < length; ++i) image[i] = gap_byte(i);
    put(image, 0, {'G', 'A', 'L', 'E', '0', '1'});
    write_be32(image, DiscImage::kMagicWordOffset, DiscImage::kGameCubeMagic);
    const Bytes table = file_table(entries);
    write_be32(image, DiscImage::kDolOffsetWord, kTinyDolOffset);
    write_be32(image, DiscImage::kFstOffsetWord, kTinyFstOffset);
    write_be32(image, DiscImage::kFstSizeWord, static_cast<std::uint32_t>(table.size()));
    put(image, kTinyFstOffset, table);
    for (const TinyFile& entry : entries) {
        // A directory's data only supplies the size word in the table.
        if (!entry.directory) put(image, entry.offset, entry.data);
    }
    return image;
}

}  // namespace pebble::test
