#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "util/bytes.hpp"

struct XXH3_state_s;

namespace pebble {

class OpenedFile;

// The fingerprint of every byte of the source image, in offset order (XXH3, 128 bits: it guards
// against accidents, not attackers), taken as the output passes the source's bytes: what the
// output gathers through memory is taken as it passes, and only what it does not pass in order
// (ranges the kernel copies, files the run replaced or edited, the tail behind the image) is read
// for it. A one-byte change anywhere in the source changes it.
class SourceFingerprint {
public:
    explicit SourceFingerprint(const OpenedFile& source);
    ~SourceFingerprint();
    SourceFingerprint(const SourceFingerprint&) = delete;
    SourceFingerprint& operator=(const SourceFingerprint&) = delete;

    const OpenedFile& source() const { return source_; }
    // The source's `bytes` at `offset`, as they pass; bytes already taken are left out.
    void passed(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Reads and takes the source up to `end`.
    void reach(std::uint64_t end);
    // The fingerprint of the whole source, in hex as xxh128sum prints it, after taking the rest.
    std::string finish();

private:
    const OpenedFile& source_;
    std::unique_ptr<XXH3_state_s, void (*)(XXH3_state_s*)> state_;
    std::uint64_t next_ = 0;  // every byte before it is taken
    Bytes buffer_;            // for reads of bytes that did not pass
};

// The fingerprint of the whole of `source`, read from its start: a front end whose run passes no
// byte of the source takes it ahead of the run (GenerationRequest::source_fingerprint).
std::string fingerprint_of(const OpenedFile& source);

}  // namespace pebble
