#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace pebble {

class OpenedFile;

// A file a run read, by what it became in the image ("Data/patched.dol", or a track and the song
// placed in it) and the SHA-256 of its bytes in hex.
struct FileDigest {
    std::string role;
    std::string sha256;
};

// Everything that decides the image: same inputs give the same image, and any change to what
// the image holds changes one of them.
struct SeedHashInputs {
    std::string source;  // the fingerprint of the source image's bytes (SourceFingerprint)
    std::string seed;
    std::string commands;           // canonical_commands of the parsed commands (engine/canonical_commands.hpp)
    std::vector<FileDigest> files;  // in the order the run reads them
};

// A short code two players compare to know they made the same image: ten letters and digits in
// two groups of five ("K7QMD-2XWPA"), from SHA-512 over the program version and the inputs. The
// alphabet leaves out I, O, 0 and 1, which read alike.
std::string seed_hash(std::string_view version, const SeedHashInputs& inputs);

// The SHA-256 in hex of bytes the run read, or of a file it placed, read through the descriptor
// it was opened with (never again by its path, which may name another file by now).
std::string sha256_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(const OpenedFile& file);

// The digests of the files a run placed, each file of the file system read once however often
// it was placed (a song in a track and in its partner, each opened on its own): placements are
// one file when their descriptors name the same file and they opened it at the same size. A file
// renamed over the path between two openings is another file and is read again.
class FileDigests {
public:
    const std::string& sha256_hex(const OpenedFile& file);

private:
    std::map<std::tuple<std::uint64_t, std::uint64_t, std::uint64_t>, std::string> known_;  // device, inode, size
    std::string unknown_;  // for a file the system cannot describe, read each time
};

}  // namespace pebble
