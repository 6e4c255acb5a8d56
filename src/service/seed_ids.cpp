/*
 * Derives a seed's id from a hash of its contents and files the seed under it. Since the id
 * depends on nothing else, file_seed() tries the same ids in the same order for the same game, and
 * finds an earlier entry again.
 */
#include "seed_ids.hpp"

#include <openssl/evp.h>

#include <array>

#include "util/error.hpp"
#include "util/version.hpp"

namespace pebble::service {

namespace {

constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz234567";
constexpr std::size_t kIdStep = 2;

std::array<unsigned char, 32> sha256_of(const std::string& bytes) {
    std::array<unsigned char, 32> digest{};
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
        size != digest.size())
        throw Error("cannot compute a seed id");
    return digest;
}

}  // namespace

std::string seed_id(const SeedSubmission& submission, std::size_t length) {
    std::string input;
    // The seed "ab" with the commands "c" gives "2:ab1:c", while "a" with "bc" gives "1:a2:bc".
    for (const std::string* part : {&submission.seed, &submission.commands})
        input += std::to_string(part->size()) + ':' + *part;
    const auto digest = sha256_of(input);
    std::string id;
    std::uint32_t bits = 0;
    int held = 0;
    for (const unsigned char byte : digest) {
        // Letters take five bits each from the top: the first byte gives one letter and leaves 3
        // bits, the second makes 11, which gives two letters and leaves 1.
        bits = (bits << 8) | byte;
        held += 8;
        while (held >= 5 && id.size() < length) {
            held -= 5;
            id += kAlphabet[(bits >> held) & 31];
        }
    }
    return id;
}

std::string file_seed(SeedStore& store, const SeedSubmission& submission, const std::string& created) {
    SeedRecord record{"", submission.seed, submission.commands, submission.canonical_commands, PEBBLE_VERSION, created};
    for (std::size_t length = kIdLength; length <= kMaxIdLength; length += kIdStep) {
        record.id = seed_id(submission, length);
        // Another request may add the same game between the look-up and the insert; the second
        // look-up then finds it.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (const auto held = store.find(record.id)) {
                if (held->same_game(record)) return record.id;
                // Another game holds this id, so the search goes on with one two letters longer,
                // which starts with the same letters.
                break;
            }
            if (store.add(record)) return record.id;
        }
    }
    throw Error("no free seed id for this seed: every length of its digest is taken");
}

}  // namespace pebble::service
