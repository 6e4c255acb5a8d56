#include "report/seed_hash.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>

#include "util/error.hpp"

namespace pebble {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int kGroups = 2;
constexpr int kGroupLength = 5;

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Each part goes in behind its length, so no two different triples hash the same bytes.
void add_part(EVP_MD_CTX* context, std::string_view part) {
    std::array<unsigned char, 8> length{};
    for (std::size_t i = 0; i < length.size(); ++i) length[i] = static_cast<unsigned char>(part.size() >> (8 * i));
    if (EVP_DigestUpdate(context, length.data(), length.size()) != 1 ||
        EVP_DigestUpdate(context, part.data(), part.size()) != 1) {
        throw Error("cannot compute the seed hash");
    }
}

}  // namespace

std::string seed_hash(std::string_view version, std::string_view seed, std::string_view commands) {
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) != 1) {
        throw Error("cannot compute the seed hash");
    }
    for (const std::string_view part : {version, seed, commands}) add_part(context.get(), part);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1) throw Error("cannot compute the seed hash");

    // Five bits a letter, from the digest's leading bits.
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = (bits << 8) | digest[static_cast<std::size_t>(i)];
    std::string code;
    for (int letter = 0; letter < kGroups * kGroupLength; ++letter) {
        if (letter > 0 && letter % kGroupLength == 0) code += '-';
        code += kAlphabet[(bits >> (64 - 5 * (letter + 1))) & 31];
    }
    return code;
}

std::string seed_hash(std::string_view seed, std::string_view commands) { return seed_hash(PEBBLE_VERSION, seed, commands); }

}  // namespace pebble
