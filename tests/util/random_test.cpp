/*
 * Holds Random to Python's `random` module, draw for draw. One list of draws is run by the C++
 * code and by a small python3 script under the same seed, and the printed results are compared as
 * text. Each side keeps one generator for the whole sequence, so a draw that consumes the wrong
 * amount of random data also upsets the draws after it. The other tests need no Python: they cover
 * reseeding, the cost of a percent chance and refused ranges.
 */
#include "util/random.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "util/error.hpp"

namespace pebble {
namespace {

// One mixed sequence of draws, written so that the C++ side and python3 both read it.
constexpr std::array<const char*, 30> kDraws = {
    "randint -5 5",
    "randint -1000000 -999990",
    "randint 0 1099511627776",
    "randint 0 0",
    "randint -4611686018427387904 4611686018427387904",
    "randrange 0 7",
    "randrange -3 3",
    "randrange 1 1000000007",
    "choice",
    "random",
    "uniform -2.5 7.25",
    "uniform 3 1",
    "getrandbits 0",
    "getrandbits 1",
    "getrandbits 31",
    "getrandbits 32",
    "getrandbits 33",
    "getrandbits 64",
    "chance 0",
    "chance 100",
    "chance 101",
    "chance 10.5",
    "chance -1",
    "choice",
    "randint 1 6",
    "random",
    "chance 50",
    "randrange -9000000000000000000 9000000000000000000",
    "getrandbits 7",
    "uniform 0 1e-300",
};
// 120 rounds of 30 draws give 3,600 results per seed, enough to renew the 624-word state of
// Python's Mersenne Twister several times.
constexpr int kRounds = 120;
// Must hold the same numbers in the same order as `choices` in kOracle, or the "choice" draws
// differ.
constexpr std::array<int, 7> kChoices = {2, 3, 5, 7, 11, 13, 17};

// Reals are printed with 17 significant digits on both sides, which names a double exactly.
constexpr const char* kOracle = R"(
import random, sys
seed = bytes.fromhex(sys.argv[1]).decode("utf-8")
draws = [line.split() for line in sys.argv[2].splitlines()]
choices = [2, 3, 5, 7, 11, 13, 17]
random.seed(seed)
out = []
for _ in range(int(sys.argv[3])):
    for kind, *args in draws:
        if kind == "randint": out.append(str(random.randint(int(args[0]), int(args[1]))))
        elif kind == "randrange": out.append(str(random.randrange(int(args[0]), int(args[1]))))
        elif kind == "choice": out.append(str(random.choice(choices)))
        elif kind == "random": out.append("%.17g" % random.random())
        elif kind == "uniform": out.append("%.17g" % random.uniform(float(args[0]), float(args[1])))
        elif kind == "getrandbits": out.append(str(random.getrandbits(int(args[0]))))
        elif kind == "chance": out.append(str(int(random.randint(0, 100) < float(args[0]))))
        else: raise SystemExit("unknown draw " + kind)
print("\n".join(out))
)";

// Uses the same format as the script, since the results are compared as text and not as numbers.
std::string real_text(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Performs one line of kDraws and returns its result as the script would print it; a chance
// becomes "1" or "0". A new kind of draw has to be added both here and in kOracle.
std::string draw(Random& random, const std::string& line) {
    std::istringstream words(line);
    // Kinds with fewer arguments, such as "choice", leave `first` or `second` empty, so those
    // branches must not convert them.
    std::string kind, first, second;
    words >> kind >> first >> second;
    // A copy, because std::span<int> needs elements that are not const.
    std::array<int, 7> choices = kChoices;
    if (kind == "randint") return std::to_string(random.integer_inclusive(std::stoll(first), std::stoll(second)));
    if (kind == "randrange") return std::to_string(random.integer_below(std::stoll(first), std::stoll(second)));
    if (kind == "choice") return std::to_string(random.choose(std::span<int>(choices)));
    if (kind == "random") return real_text(random.real01());
    if (kind == "uniform") return real_text(random.real_between(std::stod(first), std::stod(second)));
    if (kind == "getrandbits") return std::to_string(random.getrandbits(static_cast<unsigned>(std::stoul(first))));
    if (kind == "chance") return random.percent_chance(std::stod(first)) ? "1" : "0";
    throw Error("unknown draw " + kind);
}

std::vector<std::string> draw_sequence(Random& random, int rounds) {
    std::vector<std::string> results;
    for (int round = 0; round < rounds; ++round)
        for (const char* line : kDraws) results.push_back(draw(random, line));
    return results;
}

// Writes a seed as hex digits so that it survives as a command-line argument, which cannot hold a
// zero byte. "P" becomes "50".
std::string hex_of(std::string_view text) {
    std::string hex;
    char pair[3];
    // Unsigned, so that a byte from 0x80 up is not sign-extended into eight hex digits.
    for (unsigned char byte : text) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

bool python_available() { return std::system("python3 -c pass > /dev/null 2>&1") == 0; }

// python3's own results for the draw sequence under `seed`.
std::vector<std::string> python_sequence(std::string_view seed) {
    // The process id keeps test processes that run at the same time from overwriting each other's
    // script.
    const auto script =
        std::filesystem::path(testing::TempDir()) / ("random_oracle_" + std::to_string(getpid()) + ".py");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before python3 opens it.
    std::ofstream(script) << kOracle;
    std::string draws;
    for (const char* line : kDraws) draws += std::string(line) + "\n";
    // Single quotes carry the spaces and line breaks of the draws through the shell as one
    // argument. This works because neither the draws nor the hex seed contain a single quote.
    const std::string command =
        "python3 '" + script.string() + "' '" + hex_of(seed) + "' '" + draws + "' " + std::to_string(kRounds);
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    // An empty result fails the caller's size check, so a pipe that cannot be opened is not taken
    // for a match.
    if (pipe == nullptr) return lines;
    std::string output;
    char chunk[4096];
    while (std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, got);
    // Waits for python3 to end, so the script is removed only after its use.
    pclose(pipe);
    std::filesystem::remove(script);
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

TEST(Random, MatchesPythonForEveryDrawKind) {
    if (!python_available()) GTEST_SKIP() << "python3 is not installed; it is the reference for these draws";
    // The script decodes the seed as UTF-8, so a seed added here must be valid UTF-8.
    const std::string seeds[] = {
        "",
        "Pebblestorm",
        "Pokémon ☆ 種",
        std::string("\0\0\0\0\0x", 6),  // leading zero bytes: the key loses its high zero words
        std::string(200, 'q') + "!",
    };
    for (const std::string& seed : seeds) {
        SCOPED_TRACE("seed bytes " + hex_of(seed));
        Random random;
        random.seed(seed);
        const std::vector<std::string> actual = draw_sequence(random, kRounds);
        const std::vector<std::string> expected = python_sequence(seed);
        // Stops the test if python3 printed too little, which also keeps `expected[i]` below
        // within bounds.
        ASSERT_EQ(expected.size(), actual.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << "draw " << i << ": " << kDraws[i % kDraws.size()];
    }
}

TEST(Random, SameSeedGivesSameSequenceAndSeedingResets) {
    Random first;
    Random second;
    first.seed("same seed");
    second.seed("same seed");
    const auto sequence = draw_sequence(first, 5);
    EXPECT_EQ(draw_sequence(second, 5), sequence);
    // `first` is five rounds into its sequence by now, so seeding must discard that state
    // entirely.
    first.seed("same seed");
    EXPECT_EQ(draw_sequence(first, 5), sequence);

    Random unseeded;
    Random empty;
    empty.seed("");
    EXPECT_EQ(draw_sequence(unseeded, 2), draw_sequence(empty, 2));
}

TEST(Random, PercentChanceIsExactlyOneIntegerDraw) {
    Random chances;
    Random integers;
    chances.seed("chance");
    integers.seed("chance");
    // Draws run from 0 to 100, so 101 is always met, 0 and -1 never, and 10.5 by the values 0 to
    // 10. A chance of 100 still fails when the draw is 100.
    const double cases[] = {0, 100, 101, 10.5, -1, 1};
    bool saw_hundred = false;
    for (int i = 0; i < 2000; ++i) {
        const double chance = cases[i % std::size(cases)];
        // The twin generator makes the plain draw that percent_chance should make inside, so
        // `value` predicts its answer.
        const std::int64_t value = integers.integer_inclusive(0, 100);
        saw_hundred |= value == 100;
        ASSERT_EQ(chances.percent_chance(chance), value < chance) << "chance " << chance << ", draw " << value;
    }
    // Shows that the run reached the upper end of the range, which is included.
    EXPECT_TRUE(saw_hundred);
    // Equal next words show that both generators consumed the same amount, whatever the chance
    // was.
    EXPECT_EQ(chances.next_u32(), integers.next_u32());
}

TEST(Random, RefusesEmptyOrTooWideRanges) {
    Random random;
    EXPECT_THROW(random.integer_inclusive(5, 4), Error);
    // The full range has 2^64 values, one more than a 64-bit count can hold.
    EXPECT_THROW(random.integer_inclusive(INT64_MIN, INT64_MAX), Error);
    // The upper end is excluded here, so equal bounds leave nothing to draw.
    EXPECT_THROW(random.integer_below(3, 3), Error);
    EXPECT_THROW(random.below(0), Error);
    EXPECT_THROW(random.getrandbits(65), Error);
    EXPECT_THROW(random.choose_index(0), Error);
}

}  // namespace
}  // namespace pebble
