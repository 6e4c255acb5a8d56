#include "disc/output_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "disc/output_stream.hpp"
#include "disc/source_image.hpp"
#include "platform/file_calls.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// Reserves the image's whole length before its first byte: the file system then lays the file out
// in one go instead of allocating it page by page as it is written back (several times faster on
// a machine whose free memory is cold), and a disc without room refuses here, before the copy.
// A file system without the call goes on without it; posix_fallocate is not used, as it would
// write the whole length as zeros there.
void reserve_length(int descriptor, std::uint64_t length, const std::filesystem::path& output) {
    if (length == 0) return;
    int refused = 0;
    do {
        refused = platform::reserve_length(descriptor, length);
    } while (refused == EINTR);
    if (refused != ENOSPC && refused != EDQUOT && refused != EFBIG) return;
    const std::string cannot = "cannot write the output image " + output.string() + ": ";
    if (refused != ENOSPC) throw Error(cannot + std::strerror(refused));
    // What a refused call may have taken is given back first, so that the free figure is the disc's.
    const std::optional<std::uint64_t> free =
        ::ftruncate(descriptor, 0) == 0 ? platform::free_bytes(descriptor) : std::nullopt;
    throw Error(cannot + "it needs " + std::to_string(length) + " bytes and its disc has " +
                std::to_string(free.value_or(0)) + " free");
}

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& output, CopyMethod method, std::shared_ptr<PartialFolder> folder)
    : file_(output, "the output image", std::move(folder)), method_(method) {}

void OutputFile::reserve(std::uint64_t length) {
    reserve_length(file_.descriptor(), length, file_.path());
    reserved_ = length;
}

void OutputFile::write(const ImageLayout& layout, const SourceImage& source, const Progress& progress,
                       SourceFingerprint* fingerprint) {
    const std::uint64_t total = layout.length();
    if (reserved_ != total) reserve(total);
    OutputStream stream(
        file_, method_,
        [&](std::uint64_t position) {
            if (progress) progress(position, total);
        },
        fingerprint);
    send_pieces(layout, source, stream);
    stream.finish();
    file_.close();
    if (progress) progress(total, total);
}

}  // namespace pebble
