/*
 * Checks a source image, gathers a run's changes over it and lays out the finished image. The
 * constructor proves that the header, executable, file table and files are in bounds and apart,
 * which the later placement relies on. Replacements change sizes and offsets only in the in-memory
 * entries; build_iso then writes those entries into the table and puts each file's bytes at its
 * offset. Direct writes such as write_dol go straight to the layout, where the header words are
 * also read back.
 */
#include "disc/disc_image.hpp"

#include <algorithm>

#include "disc/file_placement.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

// What a player can do about an image that ends before its own file table says it does.
constexpr std::string_view kCutShort =
    "; the image is cut short or trimmed: make a full 1:1 copy of your disc (1,459,978,240 bytes) and use that";

Bytes header_of(const SourceImage& source) {
    if (source.size() < DiscImage::kHeaderSize) {
        throw Error(RefusalKind::not_a_disc, {SubjectKind::path, source.path().string()},
                    "the source image " + source.path().string() + " is not a GameCube image: it is " +
                        std::to_string(source.size()) + " bytes, shorter than a disc header");
    }
    return source.read(0, DiscImage::kHeaderSize);
}

Bytes checked_table(const SourceImage& source) {
    const Bytes header = header_of(source);
    if (read_be32(header, DiscImage::kMagicWordOffset) != DiscImage::kGameCubeMagic) {
        throw Error(RefusalKind::not_a_disc, {SubjectKind::path, source.path().string()},
                    "the source image " + source.path().string() +
                        " is not a GameCube image: its magic word at 0x1C is " +
                        hex(read_be32(header, DiscImage::kMagicWordOffset)) + ", not 0xC2339F3D");
    }
    const std::uint32_t dol = read_be32(header, DiscImage::kDolOffsetWord);
    const std::uint32_t table = read_be32(header, DiscImage::kFstOffsetWord);
    const std::uint32_t table_size = read_be32(header, DiscImage::kFstSizeWord);
    // dol_size() is the unsigned difference of these two words, so an executable behind the table
    // would give a size near 4 GiB instead of a negative one.
    if (dol < DiscImage::kHeaderSize || dol > table) {
        throw Error("the source image's executable at " + hex(dol) +
                    " does not lie between the header and the file table at " + hex(table));
    }
    // The sum is taken in 64 bits: a table at 0xFFFFFF00 of 0x200 bytes would wrap to 0x100 in 32
    // bits and pass.
    if (std::uint64_t{table} + table_size > source.size()) {
        throw Error("the source image's file table at " + hex(table) + " (" + std::to_string(table_size) +
                    " bytes) lies outside the image (" + hex(source.size()) + " bytes)" + std::string(kCutShort));
    }
    return source.read(table, table_size);
}

}  // namespace

// Members are built in their declared order, so source_ is open before checked_table reads from
// it, and the table is parsed only after the header has passed its checks.
DiscImage::DiscImage(const std::filesystem::path& source, MessageSink messages)
    : source_(source), layout_(source_), messages_(std::move(messages)), fst_(checked_table(source_)) {
    std::vector<ImageRange> ranges = fixed_ranges();
    for (const MeleeFile& file : fst_.entries) {
        if (std::uint64_t{file.source_offset} + file.source_size > source_.size()) {
            throw Error("the source image's file " + file.name + " at " + hex(file.source_offset) + " (" +
                        std::to_string(file.source_size) + " bytes) lies outside the image (" + hex(source_.size()) +
                        " bytes)" + std::string(kCutShort));
        }
        ranges.push_back({"file " + file.name, file.source_offset, file.source_size});
    }
    // Replacements and the image's end are worked out on the layout as it stands; they are
    // sound only when nothing shares a byte.
    check_no_overlap(std::move(ranges), "the source image");
}

std::vector<ImageRange> DiscImage::fixed_ranges() const {
    const std::uint32_t dol = dol_offset();
    const std::uint32_t table = fst_offset();
    // A header changed to name the table before the executable leaves no region, not a huge one.
    return {{"header", 0, kHeaderSize},
            {"executable region", dol, table > dol ? table - dol : 0},
            {"file table", table, fst_size()}};
}

std::uint32_t DiscImage::header_word(std::uint64_t offset) const { return read_be32(layout_.read(offset, 4), 0); }
std::uint32_t DiscImage::dol_offset() const { return header_word(kDolOffsetWord); }
std::uint32_t DiscImage::fst_offset() const { return header_word(kFstOffsetWord); }
std::uint32_t DiscImage::fst_size() const { return header_word(kFstSizeWord); }

Bytes DiscImage::seek_and_read(std::uint64_t offset, std::uint64_t size) const { return layout_.read(offset, size); }
void DiscImage::seek_and_write(std::uint64_t offset, Bytes bytes) { layout_.write(offset, std::move(bytes)); }

Bytes DiscImage::get_dol() const { return seek_and_read(dol_offset(), dol_size()); }
// The caller keeps `bytes` within dol_size(), since the file table may begin right behind the
// region; read_patched_dol holds its input to that limit.
void DiscImage::write_dol(Bytes bytes) { seek_and_write(dol_offset(), std::move(bytes)); }

Bytes DiscImage::read_patched_dol(const std::filesystem::path& patched_dol) const {
    const auto refuse_larger = [&](std::uint64_t size) {
        if (size <= dol_size()) return;
        throw Error(patched_dol.string() + " is " + std::to_string(size) +
                    " bytes, larger than the image's executable region (" + std::to_string(dol_size()) + " bytes)");
    };
    // Measured before it is read, so a file of gigabytes is refused without reading it.
    std::error_code unknown;
    const std::uintmax_t size = std::filesystem::file_size(patched_dol, unknown);
    if (!unknown) refuse_larger(size);
    Bytes executable = read_whole_file(patched_dol);
    // Checked again on the bytes really read, for a file whose size could not be told or that grew
    // after it was measured.
    refuse_larger(executable.size());
    return executable;
}

// The name matches as a substring and the first hit in entry order wins, so a short name can find
// another file than the one meant. The pointer leads into fst_.entries: a later replacement may
// reorder them, after which it can point at a different file.
MeleeFile* DiscImage::find_file(std::string_view name) {
    MeleeFile* file = fst_.find_file(name);
    if (!file) messages_("No file found with name: " + std::string(name));
    return file;
}

// A loaded buffer comes first, then a replacement, then the source. Once a replacement is loaded
// its open file is let go, and build_iso writes from the buffer instead.
SharedBytes DiscImage::file_data(MeleeFile& file) {
    if (file.file_data) return file.file_data;
    if (file.replacement) {
        file.file_data = std::make_shared<Bytes>(file.replacement->read(0, file.replacement->size()));
        file.replacement.reset();
    } else {
        file.file_data = std::make_shared<Bytes>(source_.read(file.source_offset, file.source_size));
    }
    return file.file_data;
}

MeleeFile& DiscImage::required_file(std::string_view name) {
    MeleeFile* file = find_file(name);
    if (!file) throw Error("the image has no file named " + std::string(name));
    return *file;
}

std::shared_ptr<const OpenedFile> DiscImage::replace_file(std::string_view name, const std::filesystem::path& path) {
    MeleeFile* file = find_file(name);
    if (!file) return nullptr;
    // Opened before resize, so a file that cannot be opened leaves the entries as they were.
    auto replacement = std::make_shared<const OpenedFile>(path, file->name + "'s replacement");
    MeleeFile& placed = resize(*file, replacement->size());
    // build_iso and file_data both look at file_data first, so an old buffer left here would win
    // over the replacement.
    placed.file_data = nullptr;
    placed.replacement = replacement;
    return replacement;
}

void DiscImage::replace_file_data(std::string_view name, SharedBytes data) {
    if (MeleeFile* file = find_file(name)) install(*file, std::move(data));
}

void DiscImage::install(MeleeFile& file, SharedBytes data) {
    // From here on only `placed` is used: resize may have moved the entry, leaving `file` naming
    // whichever one took its slot.
    MeleeFile& placed = resize(file, data->size());
    placed.replacement = nullptr;
    placed.file_data = std::move(data);
}

MeleeFile& DiscImage::resize(MeleeFile& file, std::uint64_t size) {
    if (size > UINT32_MAX) throw Error("the new " + file.name + " is too large for a disc file");
    // `file` must be an element of fst_.entries, not a copy, because its index comes from its
    // address. Growing a file from 100 to 110 bytes normally moves those behind it by 12; if that
    // would cover a fixed range, the file goes behind everything else and its entry becomes the
    // last.
    const auto index = static_cast<std::size_t>(&file - fst_.entries.data());
    return fst_.entries[place_file(fst_.entries, index, static_cast<std::uint32_t>(size), fixed_ranges())];
}

void DiscImage::build_iso() {
    // The new offsets and sizes must reach fst_data before it is laid into the image, or the table
    // would still describe the old places.
    fst_.write_file_entries();
    const std::uint32_t table_at = fst_offset();
    layout_.write(table_at, fst_.fst_data);
    // The image ends behind whatever lies furthest back: a file, the file table or the executable.
    std::uint64_t position = 0;
    for (const ImageRange& range : fixed_ranges()) position = std::max(position, range.end());
    for (MeleeFile& file : fst_.entries) {
        if (file.file_data) {
            layout_.write(file.offset(), file.file_data);
        } else if (file.replacement) {
            layout_.write_file(file.offset(), file.replacement);
        } else {
            // An untouched file may still have moved because another changed size, so it is read
            // at its source offset and laid at its current one.
            layout_.copy_from_source(file.offset(), file.source_offset, file.source_size);
        }
        position = std::max(position, std::uint64_t{file.offset()} + file.size());
    }
    // Rounds up to a whole granule: 0x8001 becomes 0x10000, while 0x8000 stays and needs no
    // padding.
    const std::uint64_t length = (position + kLengthGranule - 1) / kLengthGranule * kLengthGranule;
    layout_.fill_zeros(position, length - position);
    layout_.truncate(length);
}

}  // namespace pebble
