/*
 * Hashes a source file front to back while its bytes arrive piecemeal. `next_` is the boundary
 * between hashed and unhashed bytes: `passed` takes what lies beyond it, `reach` reads from the
 * file whatever was skipped, and `finish` reads the tail and formats the digest. The hash depends
 * on order, so both feeding methods move `next_` in step with each update.
 */
#include "disc/source_fingerprint.hpp"

#include <xxhash.h>
#if defined(__x86_64__)
// The hash's updates by the widest vector unit the processor has, chosen when first called: the
// library's plain entry points take SSE2 only, several times slower over a whole image.
#include <xxh_x86dispatch.h>
#endif

#include <algorithm>
#include <new>

#include "disc/opened_file.hpp"

namespace pebble {
namespace {

constexpr std::size_t kReadSize = std::size_t{4} << 20;

void free_state(XXH3_state_t* state) { XXH3_freeState(state); }

}  // namespace

SourceFingerprint::SourceFingerprint(const OpenedFile& source)
    : source_(source), state_(XXH3_createState(), &free_state) {
    if (!state_ || XXH3_128bits_reset(state_.get()) != XXH_OK) throw std::bad_alloc();
}

SourceFingerprint::~SourceFingerprint() = default;

void SourceFingerprint::passed(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    // A gap before `offset` is read from the file first, or the hash would see bytes out of order.
    if (offset > next_) reach(offset);
    const std::uint64_t end = offset + bytes.size();
    if (end <= next_) return;
    // Drops the overlap: with `next_` at 100, 50 bytes passed at 80 end at 130, so the first 20
    // are skipped and 30 hashed.
    const auto taken = bytes.subspan(static_cast<std::size_t>(next_ - offset));
    XXH3_128bits_update(state_.get(), taken.data(), taken.size());
    next_ = end;
}

void SourceFingerprint::reach(std::uint64_t end) {
    end = std::min(end, source_.size());
    // The buffer is allocated on the first real read, so a source that passes completely in order
    // never needs it.
    if (end > next_ && buffer_.empty()) buffer_.resize(kReadSize);
    while (next_ < end) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(end - next_, kReadSize));
        const std::span<std::uint8_t> room(buffer_.data(), part);
        source_.read_into(next_, room);
        XXH3_128bits_update(state_.get(), room.data(), room.size());
        next_ += part;
    }
}

std::string SourceFingerprint::finish() {
    reach(source_.size());
    XXH128_canonical_t canonical;
    // The canonical form has a fixed byte order, so the text does not depend on the machine's
    // endianness.
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(state_.get()));
    constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : canonical.digest) {
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

std::string fingerprint_of(const OpenedFile& source) { return SourceFingerprint(source).finish(); }

}  // namespace pebble
