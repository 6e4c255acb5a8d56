/*
 * Makes the short code of a run and the SHA-256 digests of bytes and files, both through OpenSSL's
 * EVP calls. The code hashes a version mark, the program version, the source, the seed and the
 * commands, then the role and digest of each file; changing that order changes the codes. A failed
 * EVP call throws, so no code or digest is returned from a hash that went wrong.
 */
#include "report/seed_hash.hpp"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "disc/opened_file.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// Exactly 32 characters, so that five bits pick one and no value falls outside.
constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int kGroups = 2;
constexpr int kGroupLength = 5;
// Bumped whenever the hashed inputs change, so codes of different constructions never meet.
constexpr std::string_view kHashVersion = "seed hash 3";

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// `what` completes the error's message. The context is owned from the start, so it is freed even
// when the throw happens.
DigestContext digest_context(const EVP_MD* kind, std::string_view what) {
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), kind, nullptr) != 1)
        throw Error("cannot compute " + std::string(what));
    return context;
}

// Each part goes in behind its length, so no two different lists of parts hash the same bytes.
void add_part(EVP_MD_CTX* context, std::string_view part) {
    std::array<unsigned char, 8> length{};
    // The length goes in lowest byte first whatever the machine's own order: 258 becomes 02 01 and
    // six zero bytes.
    for (std::size_t i = 0; i < length.size(); ++i) length[i] = static_cast<unsigned char>(part.size() >> (8 * i));
    if (EVP_DigestUpdate(context, length.data(), length.size()) != 1 ||
        EVP_DigestUpdate(context, part.data(), part.size()) != 1) {
        throw Error("cannot compute the seed hash");
    }
}

}  // namespace

std::string seed_hash(std::string_view version, const SeedHashInputs& inputs) {
    const DigestContext context = digest_context(EVP_sha512(), "the seed hash");
    for (const std::string_view part : {kHashVersion, version, std::string_view(inputs.source),
                                        std::string_view(inputs.seed), std::string_view(inputs.commands)}) {
        add_part(context.get(), part);
    }
    // The number of files need not be hashed: behind the five fixed parts each file adds exactly
    // two, so the list can be read in only one way.
    for (const FileDigest& file : inputs.files) {
        add_part(context.get(), file.role);
        add_part(context.get(), file.sha256);
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1) throw Error("cannot compute the seed hash");

    // Five bits a letter, from the digest's leading bits.
    std::uint64_t bits = 0;
    // The digest's first byte becomes the highest, so the code does not depend on the machine's
    // byte order.
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | digest[static_cast<std::size_t>(i)];
    std::string code;
    for (int letter = 0; letter < kGroups * kGroupLength; ++letter) {
        if (letter > 0 && letter % kGroupLength == 0) code += '-';
        // The first letter takes the top five bits (shift 59) and the tenth is shifted by 14; the
        // lowest 14 bits stay unused.
        code += kAlphabet[(bits >> (64 - 5 * (letter + 1))) & 31];
    }
    return code;
}

namespace {

void add_bytes(EVP_MD_CTX* context, std::span<const std::uint8_t> bytes) {
    if (EVP_DigestUpdate(context, bytes.data(), bytes.size()) != 1) throw Error("cannot compute a file's digest");
}

std::string hex_digest(EVP_MD_CTX* context) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1) throw Error("cannot compute a file's digest");
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

}  // namespace

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
    const DigestContext context = digest_context(EVP_sha256(), "a file's digest");
    add_bytes(context.get(), bytes);
    return hex_digest(context.get());
}

std::string sha256_hex(const OpenedFile& file) {
    const DigestContext context = digest_context(EVP_sha256(), "the digest of " + file.path().string());
    // At most 1 MiB, or the file's size when that is smaller. An empty file gets an empty buffer,
    // skips the loop and has the digest of no bytes.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(file.size(), 1 << 20)));
    for (std::uint64_t done = 0; done < file.size();) {
        const std::span<std::uint8_t> part(
            buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(file.size() - done, buffer.size())));
        file.read_into(done, part);
        add_bytes(context.get(), part);
        done += part.size();
    }
    return hex_digest(context.get());
}

const std::string& FileDigests::sha256_hex(const OpenedFile& file) {
    struct stat status {};
    // The next file that `fstat` fails on overwrites this string, so the reference returned here
    // holds only until then, while references into the map stay valid as it grows.
    if (::fstat(file.descriptor(), &status) != 0) return unknown_ = pebble::sha256_hex(file);
    const auto [at, added] = known_.try_emplace(
        {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino), file.size()});
    if (added) at->second = pebble::sha256_hex(file);
    return at->second;
}

}  // namespace pebble
