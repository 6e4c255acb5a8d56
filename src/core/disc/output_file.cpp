#include "disc/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "disc/source_image.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

bool same_file(const std::filesystem::path& path, const SourceImage& source) {
    struct stat a {}, b {};
    return ::stat(path.c_str(), &a) == 0 && ::fstat(source.descriptor(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

[[noreturn]] void fail_write(const std::filesystem::path& path) {
    throw Error("cannot write the output image " + path.string() + ": " + std::strerror(errno));
}

void write_all(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) fail_write(path);
        data += done;
        size -= static_cast<std::size_t>(done);
    }
}

// Copies in the kernel where it can (no trip through user space), else through a buffer.
void copy_range(int out, const OpenedFile& source, std::uint64_t offset, std::uint64_t length,
                const std::filesystem::path& path) {
    loff_t from = static_cast<loff_t>(offset);
    while (length > 0) {
        const ssize_t done = ::copy_file_range(source.descriptor(), &from, out, nullptr, length, 0);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) break;
        length -= static_cast<std::uint64_t>(done);
    }
    static constexpr std::uint64_t kChunk = 4 << 20;
    Bytes buffer(std::min(length, kChunk));
    for (std::uint64_t at = static_cast<std::uint64_t>(from); length > 0;) {
        const std::uint64_t part = std::min(length, kChunk);
        source.read_into(at, std::span(buffer.data(), part));
        write_all(out, buffer.data(), part, path);
        at += part;
        length -= part;
    }
}

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& output, const SourceImage& source)
    : output_(output), partial_(output.string() + ".partial") {
    if (same_file(output_, source) || same_file(partial_, source)) {
        throw Error("the output image " + output_.string() + " is the source image itself; choose another path");
    }
    const std::filesystem::path folder = output_.has_parent_path() ? output_.parent_path() : ".";
    std::error_code ignored;
    if (!std::filesystem::exists(folder, ignored)) {
        throw Error("the output folder " + folder.string() + " does not exist");
    }
    if (!std::filesystem::is_directory(folder, ignored)) {
        throw Error("the output folder " + folder.string() + " is not a folder");
    }
    // A leftover partial file may be a link to something else; remove the link, never write through it.
    ::unlink(partial_.c_str());
    fd_ = ::open(partial_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd_ < 0) fail_write(partial_);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(partial_.c_str());
    }
}

void OutputFile::commit(const ImageLayout& layout, const SourceImage& source) {
    static const Bytes zeros(1 << 16, 0);
    layout.for_each_piece([&](const ImageLayout::Piece& piece) {
        switch (piece.kind) {
            case ImageLayout::Kind::memory:
                write_all(fd_, piece.data->data() + piece.start, piece.length, partial_);
                break;
            case ImageLayout::Kind::source:
                copy_range(fd_, source, piece.start, piece.length, partial_);
                break;
            case ImageLayout::Kind::file:
                copy_range(fd_, *piece.file, piece.start, piece.length, partial_);
                break;
            case ImageLayout::Kind::zeros:
                for (std::uint64_t left = piece.length; left > 0;) {
                    const std::uint64_t part = std::min<std::uint64_t>(left, zeros.size());
                    write_all(fd_, zeros.data(), part, partial_);
                    left -= part;
                }
                break;
        }
    });
    if (::close(fd_) != 0) {
        fd_ = -1;
        ::unlink(partial_.c_str());
        fail_write(partial_);
    }
    fd_ = -1;
    if (::rename(partial_.c_str(), output_.c_str()) != 0) {
        const int error = errno;
        ::unlink(partial_.c_str());
        errno = error;
        fail_write(output_);
    }
}

}  // namespace pebble
