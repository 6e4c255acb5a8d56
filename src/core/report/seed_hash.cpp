#include "report/seed_hash.hpp"

#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include <nlohmann/json.hpp>

#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int kGroups = 2;
constexpr int kGroupLength = 5;
// Bumped whenever the hashed inputs change, so codes of different constructions never meet.
constexpr std::string_view kHashVersion = "seed hash 2";

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext digest_context(const EVP_MD* kind, std::string_view what) {
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), kind, nullptr) != 1)
        throw Error("cannot compute " + std::string(what));
    return context;
}

// Each part goes in behind its length, so no two different lists of parts hash the same bytes.
void add_part(EVP_MD_CTX* context, std::string_view part) {
    std::array<unsigned char, 8> length{};
    for (std::size_t i = 0; i < length.size(); ++i) length[i] = static_cast<unsigned char>(part.size() >> (8 * i));
    if (EVP_DigestUpdate(context, length.data(), length.size()) != 1 ||
        EVP_DigestUpdate(context, part.data(), part.size()) != 1) {
        throw Error("cannot compute the seed hash");
    }
}

nlohmann::json optional_number(const std::optional<std::int64_t>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

std::string seed_hash(std::string_view version, const SeedHashInputs& inputs) {
    const DigestContext context = digest_context(EVP_sha512(), "the seed hash");
    for (const std::string_view part :
         {kHashVersion, version, std::string_view(inputs.seed), std::string_view(inputs.commands)}) {
        add_part(context.get(), part);
    }
    for (const FileDigest& file : inputs.files) {
        add_part(context.get(), file.role);
        add_part(context.get(), file.sha256);
    }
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

// What the engine reads of a command; `written` and `text` keep its spelling and are left out.
std::string canonical_commands(const Flagset& flagset) {
    nlohmann::json commands = nlohmann::json::array();
    for (const Flag& flag : flagset.flags) {
        nlohmann::json parameters = nlohmann::json::array();
        for (const Number& parameter : flag.parameters) parameters.push_back(parameter.text());
        commands.push_back({flag.key_phrases, parameters, flag.separator, flag.percents, flag.property_index,
                            optional_number(flag.greater_than), optional_number(flag.less_than), flag.not_equals,
                            flag.equals, optional_number(flag.chance), flag.excepts});
    }
    return commands.dump();
}

std::string file_sha256(const std::filesystem::path& path) {
    const RegularFile in = open_regular_file(path);
    if (!in.file) {
        throw Error("cannot read " + path.string() + ": " +
                    (in.error != 0 ? std::strerror(in.error) : "it is " + std::string(kind_of(in.info.st_mode))));
    }
    const DigestContext context = digest_context(EVP_sha256(), "the digest of " + path.string());
    std::array<char, 1 << 16> buffer{};
    while (true) {
        const ssize_t got = ::read(in.file.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw Error("cannot read " + path.string() + ": " + std::strerror(errno));
        if (got == 0) break;
        if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(got)) != 1) {
            throw Error("cannot compute the digest of " + path.string());
        }
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1)
        throw Error("cannot compute the digest of " + path.string());
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

}  // namespace pebble
