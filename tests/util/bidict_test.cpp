/*
 * Checks that a Bidict keeps its two directions in step: the value of each key, and the keys of
 * each value in the order they were set. The tests change one side and then look at both.
 */
#include "util/bidict.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pebble {
namespace {

using Names = Bidict<int, std::string>;
using Keys = std::vector<int>;

TEST(Bidict, KeepsKeysOfEachValueInSettingOrder) {
    // Key 0 is set twice and its later value wins, so five pairs leave four keys and "Fire" keeps
    // only 8 and 12.
    const Names names{{8, "Fire"}, {0, "Fire"}, {4, "Dark"}, {12, "Fire"}, {0, "Ice"}};
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(names.keys_of("Fire"), (Keys{8, 12}));
    EXPECT_EQ(names.keys_of("Ice"), (Keys{0}));
    EXPECT_EQ(*names.find(0), "Ice");
    EXPECT_EQ(names.find(16), nullptr);
    EXPECT_TRUE(names.keys_of("Water").empty());
}

TEST(Bidict, SettingMovesAKeyToTheEndOfItsNewList) {
    Names names{{1, "a"}, {2, "a"}, {3, "b"}};
    names.set(1, "b");
    EXPECT_EQ(names.keys_of("a"), (Keys{2}));
    EXPECT_EQ(names.keys_of("b"), (Keys{3, 1}));
    // Setting a key to the value it already has still moves it to the end: {3, 1} becomes {1, 3}.
    names.set(3, "b");
    EXPECT_EQ(names.keys_of("b"), (Keys{1, 3}));
    names.set(2, "c");
    EXPECT_TRUE(names.keys_of("a").empty());
    EXPECT_EQ(*names.find(2), "c");
}

TEST(Bidict, EraseDropsTheKeyAndAnEmptiedValue) {
    Names names{{1, "a"}, {2, "a"}, {3, "b"}};
    EXPECT_TRUE(names.erase(3));
    EXPECT_FALSE(names.erase(3));
    EXPECT_TRUE(names.keys_of("b").empty());
    EXPECT_EQ(names.find(3), nullptr);
    EXPECT_TRUE(names.erase(1));
    EXPECT_EQ(names.keys_of("a"), (Keys{2}));
    EXPECT_EQ(names.size(), 1u);
    names.set(3, "b");
    EXPECT_EQ(names.keys_of("b"), (Keys{3}));
}

}  // namespace
}  // namespace pebble
