/*
 * Holds the listing of command words to the checker that accepts or refuses them. The first test
 * takes the listing as data, kind by kind, and passes its words to the lookup that fits the kind.
 * The second reads the text made for one kind, then the error for a kind that does not exist.
 */
#include "engine/word_listing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "archive/pl_common.hpp"
#include "engine/key_phrases.hpp"
#include "engine/word_check.hpp"
#include "support/thrown_message.hpp"

namespace pebble {
namespace {

// The words listed for players are the words the check takes: each of them passes it, as the
// kind of word it is listed as.
TEST(WordListing, EveryListedWordIsOneTheCheckTakes) {
    std::map<std::string, std::vector<std::string>> kinds;
    for (const WordKind& kind : word_kinds()) kinds[std::string(kind.name)] = kind.words;
    // Counted before the lookups below, since operator[] on the map would itself add a missing
    // kind as an empty list.
    ASSERT_EQ(kinds.size(), 8u);
    // Cuts at the first space or comma, so "hit1, hit2, …" gives "hit1"; an entry with neither is
    // kept whole. Fighter names skip this, as "dr. mario" contains a space.
    const auto first_word = [](const std::string& listed) { return listed.substr(0, listed.find_first_of(" ,")); };
    for (const std::string& tag : kinds["tags"]) {
        const std::string word = first_word(tag);  // "hit1, hit2, …" stands for the numbered ones
        EXPECT_TRUE(known_phrase(word)) << word;
    }
    for (const std::string& name : kinds["attributes"]) EXPECT_TRUE(known_phrase(name)) << name;
    for (const std::string& name : kinds["fighters"]) EXPECT_TRUE(fighter_key(name)) << name;
    for (const std::string& property : kinds["properties"]) EXPECT_TRUE(property_key(first_word(property))) << property;
    for (const std::string& name : kinds["constants"]) EXPECT_TRUE(find_common_constant(name)) << name;
    for (const std::string& item : kinds["items"]) EXPECT_NO_THROW(check_items(item)) << item;
    // A loop over an empty list passes without checking anything, so a count and two expected
    // words show that these lists are filled.
    EXPECT_EQ(kinds["fighters"].size(), 32u);
    EXPECT_NE(std::find(kinds["tags"].begin(), kinds["tags"].end(), "fsmash"), kinds["tags"].end());
    EXPECT_NE(std::find(kinds["attributes"].begin(), kinds["attributes"].end(), "weight"), kinds["attributes"].end());
}

TEST(WordListing, OneKindAloneAndAnUnknownKindNamesTheKinds) {
    const std::string fighters = list_words("fighters");
    EXPECT_TRUE(fighters.starts_with("fighters: ")) << fighters;
    EXPECT_NE(fighters.find("  bowser, "), std::string::npos) << fighters;
    EXPECT_NE(fighters.find(" dr. mario,"), std::string::npos) << fighters;
    EXPECT_EQ(fighters.find("tags:"), std::string::npos);
    // Steps from line to line; the limit is 100 bytes, not counting the newline.
    for (std::size_t at = 0, end; at < fighters.size(); at = end + 1) {
        end = fighters.find('\n', at);
        EXPECT_LE(end - at, 100u);
    }
    EXPECT_EQ(test::thrown_message([] { list_words("fightr"); }),
              "there is no kind of word \"fightr\"; did you mean \"fighters\"? The kinds: tags, fighters, properties, "
              "attributes, keywords, constants, items, elements");
}

}  // namespace
}  // namespace pebble
