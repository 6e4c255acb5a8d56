// A word from the user's text may be of any length: one far longer than any known word is not
// compared (that would take time in proportion to its length), and messages show it cut.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/nearest_word.hpp"

namespace pebble {
namespace {

TEST(NearestWord, AWordLongerThanAnyKnownOneIsNotComparedAndIsShownCut) {
    const std::vector<std::string> known = {"damage", "angle"};
    EXPECT_EQ(nearest_word("damgae", known), "damage");
    EXPECT_EQ(nearest_word(std::string(kLongestComparedWord, 'a'), known), "damage");
    EXPECT_EQ(nearest_word(std::string(kLongestComparedWord + 1, 'a'), known), "");

    EXPECT_EQ(shown_word("damage"), "damage");
    EXPECT_EQ(shown_word(std::string(kLongestComparedWord, 'x')), std::string(kLongestComparedWord, 'x'));
    EXPECT_EQ(shown_word(std::string(120000, ']')), std::string(kLongestComparedWord, ']') + "... (120000 bytes)");
    // Never cut inside a character: "é" is two bytes, and the cut falls between them.
    const std::string accented = std::string(kLongestComparedWord - 1, 'a') + "\xC3\xA9" + "tail";
    EXPECT_EQ(shown_word(accented),
              std::string(kLongestComparedWord - 1, 'a') + "... (" + std::to_string(accented.size()) + " bytes)");
}

}  // namespace
}  // namespace pebble
