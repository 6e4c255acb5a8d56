#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "disc/fst.hpp"
#include "disc/image_layout.hpp"
#include "disc/image_ranges.hpp"
#include "disc/source_image.hpp"
#include "util/bytes.hpp"
#include "util/message_sink.hpp"

namespace pebble {

// The image a run works on: the source's bytes with the run's changes laid over them. Header
// words and the executable region are read from the changed image on every use; the file table
// and the data of every file something touched live in memory.
class DiscImage {
public:
    // The release: its game id (text, from the first byte) and the revision byte behind it.
    static constexpr std::uint64_t kGameIdOffset = 0;
    static constexpr std::size_t kGameIdSize = 6;
    static constexpr std::uint64_t kRevisionOffset = 7;
    static constexpr std::uint64_t kMagicWordOffset = 0x1C;
    static constexpr std::uint32_t kGameCubeMagic = 0xC2339F3D;
    static constexpr std::uint64_t kDolOffsetWord = 0x420;
    static constexpr std::uint64_t kFstOffsetWord = 0x424;
    static constexpr std::uint64_t kFstSizeWord = 0x428;
    static constexpr std::uint64_t kHeaderSize = 0x440;
    static constexpr std::uint64_t kLengthGranule = 0x8000;

    // Opens and checks the source: its header, the executable region, the file table, that every
    // file lies inside the image and that no two of these share a byte. Nothing is written anywhere.
    DiscImage(const std::filesystem::path& source, MessageSink messages);

    std::uint32_t dol_offset() const;
    std::uint32_t fst_offset() const;
    std::uint32_t fst_size() const;
    std::uint32_t dol_size() const { return fst_offset() - dol_offset(); }

    Bytes seek_and_read(std::uint64_t offset, std::uint64_t size) const;
    void seek_and_write(std::uint64_t offset, Bytes bytes);

    Bytes get_dol() const;
    void write_dol(Bytes bytes);
    // Reads the data file `patched_dol`, refused when it is larger than the executable region
    // (before it is read, when its size can be told); `write_dol` puts it over the region.
    Bytes read_patched_dol(const std::filesystem::path& patched_dol) const;

    FST& fst() { return fst_; }
    // Soft failure: prints "No file found with name: <name>" and gives null.
    MeleeFile* find_file(std::string_view name);
    // The file's data buffer, loaded on first use (from the source, or from the file that replaced
    // it) and shared from then on.
    SharedBytes file_data(MeleeFile& file);
    // The file `name` (as find_file matches it), which the caller cannot do without: a missing
    // file is an Error.
    MeleeFile& required_file(std::string_view name);
    SharedBytes required_file_data(std::string_view name) { return file_data(required_file(name)); }

    // Both do nothing (after the message) when no file matches `name`. `replace_file` opens the
    // file at `path` at once, so one that cannot be read is an Error here, but reads it only when
    // someone asks for the data or the image is written; it gives the file it opened (null when
    // no file matched), whose bytes are the ones placed whatever later becomes of `path`.
    std::shared_ptr<const OpenedFile> replace_file(std::string_view name, const std::filesystem::path& path);
    void replace_file_data(std::string_view name, SharedBytes data);

    // Lays the file table and every file at its offset, pads with zeros behind the furthest of
    // them (or of the executable region) to the length granule and cuts the image there. Afterwards `layout()` is the
    // finished image.
    void build_iso();
    const ImageLayout& layout() const { return layout_; }
    const SourceImage& source() const { return source_; }

private:
    std::uint32_t header_word(std::uint64_t offset) const;
    // The header, the executable region and the file table, as the header words now say.
    std::vector<ImageRange> fixed_ranges() const;
    // Gives `file` a new size and places it (place_file); every file stored behind it moves by
    // the size difference. Returns the file, which may then sit elsewhere in the entries.
    MeleeFile& resize(MeleeFile& file, std::uint64_t size);
    void install(MeleeFile& file, SharedBytes data);

    SourceImage source_;
    ImageLayout layout_;
    MessageSink messages_;
    FST fst_;
};

}  // namespace pebble
