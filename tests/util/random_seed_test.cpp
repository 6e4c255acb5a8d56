/*
 * Checks the seed generator against a Python script run as a separate process, which takes the
 * same seed text and prints its draw for comparison. A last check draws from two entropy-seeded
 * generators and expects different texts.
 */
#include "util/random_seed.hpp"

#include <gtest/gtest.h>

#include "run/program.hpp"
#include "support/temp_folder.hpp"

namespace pebble {
namespace {

// The draws are python3's own: the same seed text gives the same characters, vowels replaced.
TEST(RandomSeed, DrawsAsPythonDoesAndHoldsNoVowel) {
    const test::TempFolder folder;
    for (const char* seed : {"abc", "Pebble 7", ""}) {
        SCOPED_TRACE(seed);
        // The order of draws matters: ten characters from 62 first, then one consonant index from
        // 0 to 41 for each of the ten vowels, drawn even when that vowel is absent. Every copy of
        // one vowel gets the same consonant.
        const test::ProgramResult oracle =
            test::run_program({"python3", "-c",
                               "import random, sys\n"
                               "random.seed(sys.argv[1])\n"
                               "a = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'\n"
                               "c = 'qwrtypsdfghjklzxcvbnmQWRTYPSDFGHJKLZXCVBNM'\n"
                               "t = ''.join(random.choice(a) for _ in range(10))\n"
                               "for v in 'aeiouAEIOU': t = t.replace(v, c[random.randint(0, 41)])\n"
                               "print(t, end='')",
                               seed},
                              folder.path());
        // A python3 that is missing or fails makes the test fail here, not skip.
        ASSERT_EQ(oracle.exit_code, 0) << oracle.err;
        Random random;
        random.seed(seed);
        const std::string drawn = generate_random_alphanumeric(kRandomSeedLength, random);
        EXPECT_EQ(drawn, oracle.out);
        EXPECT_EQ(drawn.find_first_of("aeiouAEIOU"), std::string::npos) << drawn;
    }
    Random first = entropy_random();
    Random second = entropy_random();
    EXPECT_NE(generate_random_alphanumeric(kRandomSeedLength, first),
              generate_random_alphanumeric(kRandomSeedLength, second));
}

}  // namespace
}  // namespace pebble
