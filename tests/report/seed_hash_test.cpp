// The seed hash: a pure function of version, seed and commands, and python's hashlib agrees.
#include "report/seed_hash.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "run/program.hpp"

namespace pebble {
namespace {

struct Inputs {
    const char* version;
    const char* seed;
    const char* commands;
};

constexpr Inputs kBase{"1.0.0", "abc", "/shuffle hitboxes/ /random attributes/"};

TEST(SeedHash, EqualInputsGiveTheSameTwoGroupsOfFive) {
    const std::string hash = seed_hash(kBase.version, kBase.seed, kBase.commands);
    EXPECT_EQ(hash, seed_hash(kBase.version, kBase.seed, kBase.commands));
    EXPECT_TRUE(std::regex_match(hash, std::regex("[A-HJ-NP-Z2-9]{5}-[A-HJ-NP-Z2-9]{5}"))) << hash;
    EXPECT_EQ(seed_hash(kBase.seed, kBase.commands), seed_hash(PEBBLE_VERSION, kBase.seed, kBase.commands));
}

TEST(SeedHash, AnyChangedInputGivesAnotherCode) {
    const std::string base = seed_hash(kBase.version, kBase.seed, kBase.commands);
    const Inputs changed[] = {
        {"1.0.1", kBase.seed, kBase.commands},                         // the version
        {kBase.version, "abd", kBase.commands},                        // the seed
        {kBase.version, kBase.seed, "/shuffle hitboxes/ /random sfx/"},  // one command
        {kBase.version, kBase.seed, "/shuffle hitboxes/"},             // a command fewer
        // The same characters split differently between the parts.
        {kBase.version, "ab", "c/shuffle hitboxes/ /random attributes/"},
    };
    for (const Inputs& inputs : changed) {
        EXPECT_NE(seed_hash(inputs.version, inputs.seed, inputs.commands), base)
            << inputs.version << " | " << inputs.seed << " | " << inputs.commands;
    }
}

// The same construction written plainly in python: each part behind its 8-byte little-endian
// length, SHA-512, the first 50 bits as letters of the alphabet.
TEST(SeedHash, MatchesAnIndependentComputation) {
    const char* const script = R"(
import hashlib, struct, sys
digest = hashlib.sha512(b"".join(struct.pack("<Q", len(p)) + p for p in (a.encode() for a in sys.argv[1:4]))).digest()
bits = int.from_bytes(digest[:8], "big")
letters = "".join("ABCDEFGHJKLMNPQRSTUVWXYZ23456789"[(bits >> (64 - 5 * (i + 1))) & 31] for i in range(10))
print(letters[:5] + "-" + letters[5:], end="")
)";
    const Inputs cases[] = {kBase, {"1.0.0", "", ""}, {"2.3.4", "seed with spaces", "/gfx/ /sfx/"}};
    for (const Inputs& inputs : cases) {
        const test::ProgramResult python =
            test::run_program({"python3", "-c", script, inputs.version, inputs.seed, inputs.commands}, ".");
        ASSERT_EQ(python.exit_code, 0) << python.err;
        EXPECT_EQ(python.out, seed_hash(inputs.version, inputs.seed, inputs.commands));
    }
}

}  // namespace
}  // namespace pebble
