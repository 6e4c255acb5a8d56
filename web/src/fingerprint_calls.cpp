// The disc's fingerprint as a page's worker takes it ahead of the run: the browser streams the
// player's file to the worker, which is faster than the module's synchronous reads of it, and the
// core's SourceFingerprint takes the bytes in order as they pass, as it does when the command
// line's output passes them. Called from JavaScript: begin, pass each piece, finish.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "disc/source_fingerprint.hpp"
#include "disc/source_image.hpp"
#include "util/bytes.hpp"

namespace {

struct Taking {
    explicit Taking(const char* path, std::size_t room) : source(path), fingerprint(source), piece(room) {}
    pebble::SourceImage source;
    pebble::SourceFingerprint fingerprint;
    pebble::Bytes piece;  // where JavaScript puts each piece before it is passed
};

std::unique_ptr<Taking> taking;
std::string digest;

}  // namespace

extern "C" {

// Opens the source at `path`; returns where to put each piece of it, of at most `room` bytes, or
// null when it cannot be opened (the run then opens it itself and names what is wrong).
EMSCRIPTEN_KEEPALIVE std::uint8_t* pebble_fingerprint_begin(const char* path, std::size_t room) {
    try {
        taking = std::make_unique<Taking>(path, room);
        return taking->piece.data();
    } catch (const std::exception&) {
        taking.reset();
        return nullptr;
    }
}

// Takes the `length` bytes put at that place: the source's bytes at `offset` (a double, as
// JavaScript's numbers are). A piece not taken costs only time: the fingerprint reads what did
// not pass itself.
EMSCRIPTEN_KEEPALIVE void pebble_fingerprint_pass(double offset, std::size_t length) {
    if (!taking || length > taking->piece.size() || !(offset >= 0)) return;
    taking->fingerprint.passed(static_cast<std::uint64_t>(offset), std::span(taking->piece).first(length));
}

// The fingerprint in hex, after reading what did not pass; empty when the source could not be read.
EMSCRIPTEN_KEEPALIVE const char* pebble_fingerprint_finish() {
    try {
        digest = taking ? taking->fingerprint.finish() : std::string();
    } catch (const std::exception&) {
        digest.clear();
    }
    taking.reset();
    return digest.c_str();
}
}
