// What of a flagset text the window does not take, named in the words the command line refuses
// it with.
#include <gtest/gtest.h>

#include "flagset/flagset_text.hpp"

namespace pebble {
namespace {

TEST(UntakenText, TextOutsideItemsAndUnknownItemsAreNamed) {
    // The list names neither "seed" nor "shuffle_unbalanced", yet the first case is taken whole,
    // so those items are recognised without it.
    const std::vector<std::string> known = {"random_sounds", "sound_chaos", "seed_stamp"};
    const std::string outside =
        " (text outside /items/: a flagset holds only item names, and commands belong in a "
        "custom flag)";
    const struct {
        const char* text;
        // No value means that the whole text is taken. Otherwise all outside pieces come first and
        // unknown items after them: "x" is named before /random_sound/ although it stands later in
        // the text.
        std::optional<std::string> named;
    } cases[] = {
        {"/seed a b/ /random_sounds/\r\n/seed_stamp/ /shuffle_unbalanced 40/ //", std::nullopt},
        {"", std::nullopt},
        {"/seed a/ |random_sfx 60| /sound_chaos/", "\"|random_sfx 60|\"" + outside},
        {"hello\n/random_sound/ x", "\"hello\"" + outside + "; \"x\"" + outside +
                                        "; /random_sound/ (no flag has this item; did you mean /random_sounds/?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::string> named = untaken_text(c.text, known);
        EXPECT_EQ(named,
                  c.named ? std::optional<std::string>("not taken from the flagset text: " + *c.named) : std::nullopt);
    }
}

TEST(UntakenText, OnlySeedAndOneSpaceMakeTheSeedItem) {
    // Only the first space separates the item from its value, so later spaces stay in the seed.
    EXPECT_EQ(read_flagset("/seed_stamp/ /seed typed seed/ /seeded/").seed, "typed seed");
    EXPECT_EQ(read_flagset("/seed_stamp/ /seeds/").seed, std::nullopt);
}

}  // namespace
}  // namespace pebble
