// The disc header and file table of a source image. The input is the header (0x440 bytes)
// followed by the file table, which is placed where the header says (when that lies within
// 64 MiB); the image between them reads as zeros.
#include <algorithm>
#include <fstream>

#include "disc/disc_image.hpp"
#include "input_file.hpp"
#include "util/error.hpp"

namespace {

constexpr std::size_t kHeaderSize = 0x440;
constexpr std::size_t kFstOffsetAt = 0x424;
constexpr std::uint64_t kLargestPlacement = 64u << 20;

std::uint32_t big_endian_word(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pebble::fuzz::InputFile image("disc.iso");
    const std::filesystem::path& path = image.write(data, std::min(size, kHeaderSize));
    if (size > kHeaderSize) {
        const std::uint64_t fst_offset = big_endian_word(data + kFstOffsetAt);
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(static_cast<std::streamoff>(
            fst_offset < kLargestPlacement ? std::max<std::uint64_t>(fst_offset, kHeaderSize) : kHeaderSize));
        file.write(reinterpret_cast<const char*>(data + kHeaderSize), static_cast<std::streamsize>(size - kHeaderSize));
    }
    try {
        pebble::DiscImage disc(path, [](const std::string&) {});
        for (pebble::MeleeFile& file : disc.fst().entries) (void)disc.file_data(file);
        disc.build_iso();
    } catch (const pebble::Error&) {
    }
    return 0;
}
