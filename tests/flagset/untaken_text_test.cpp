// What of a flagset text the window does not take, named in the words the command line refuses
// it with.
#include <gtest/gtest.h>

#include "flagset/flagset_text.hpp"

namespace pebble {
namespace {

// All refusals of a text come back in one string, joined by semicolons. Pieces outside the slashes
// come before unknown items: in the last case x stands behind /random_sound/ in the text, yet is
// named ahead of it.
TEST(UntakenText, TextOutsideItemsAndUnknownItemsAreNamed) {
    const std::vector<std::string> known = {"random_sounds", "sound_chaos", "seed_stamp"};
    const std::string outside =
        " (text outside /items/: a flagset holds only item names, and commands belong in a "
        "custom flag)";
    // The first case is taken whole: a seed may hold spaces, a line break may stand between items,
    // and the empty item // is passed over.
    const struct {
        const char* text;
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

// A shuffle item takes a whole number from 1 to 100 and nothing else; one seed and one shuffle
// only, since a second would silently overrule the first.
TEST(UntakenText, ShuffleValuesAndRepeatedSettingsAreRefusedByName) {
    // The example in the brackets repeats the refused item's own name, so the unbalanced case
    // below spells its reason out.
    const std::string range = " (the shuffle takes a whole number from 1 to 100, as in /shuffle_balanced 25/)";
    // The value must be plain digits after one space: a sign, a fraction or a second space is
    // refused, as are 0 and 101 just outside the range. The long row of nines does not fit in 64
    // bits, so an overflow must end as a refusal too.
    const struct {
        const char* text;
        std::string named;
    } refused[] = {
        {"/shuffle_balanced 25%/", "/shuffle_balanced 25%/" + range},
        {"/shuffle_balanced abc/", "/shuffle_balanced abc/" + range},
        {"/shuffle_balanced 25.5/", "/shuffle_balanced 25.5/" + range},
        {"/shuffle_balanced -3/", "/shuffle_balanced -3/" + range},
        {"/shuffle_balanced +3/", "/shuffle_balanced +3/" + range},
        {"/shuffle_balanced 0/", "/shuffle_balanced 0/" + range},
        {"/shuffle_balanced 101/", "/shuffle_balanced 101/" + range},
        {"/shuffle_balanced 99999999999999999999/", "/shuffle_balanced 99999999999999999999/" + range},
        {"/shuffle_balanced /", "/shuffle_balanced /" + range},
        {"/shuffle_balanced/", "/shuffle_balanced/" + range},
        {"/shuffle_balanced  25/", "/shuffle_balanced  25/" + range},
        {"/shuffle_unbalanced 7x/",
         "/shuffle_unbalanced 7x/ (the shuffle takes a whole number from 1 to 100, as in /shuffle_unbalanced 25/)"},
        {"/seed a/ /seed b/", "/seed a/ and /seed b/ (two seeds; a flagset holds one)"},
        {"/shuffle_balanced 5/ /random_sounds/ /shuffle_unbalanced 9/",
         "/shuffle_balanced 5/ and /shuffle_unbalanced 9/ (two shuffles; a flagset holds one)"},
    };
    // random_sounds is known here, so that the item between the two shuffles adds no refusal of
    // its own.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(untaken_text(c.text, {"random_sounds"}), "not taken from the flagset text: " + c.named);
    }
    // Both ends of the range are taken, and read_flagset must give the number that untaken_text
    // lets pass. The list of known flags can be empty because shuffle items are not looked up in
    // it.
    for (const auto& [text, percent] : {std::pair{"/shuffle_balanced 1/", 1}, {"/shuffle_unbalanced 100/", 100}}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(untaken_text(text, {}), std::nullopt);
        EXPECT_EQ(read_flagset(text).shuffle_percent, percent);
    }
}

// A command string's name of a flag is named as such, with the flagset's name for it; a near
// miss of it leads there too.
TEST(UntakenText, CommandStringNamesOfFlagsLeadToTheirFlagsetItems) {
    // In a command string random_sounds is called random_sfx and random_global_rules is called
    // random_global. The near miss random_sfxx resembles random_sfx, yet the answer offers
    // random_sounds, the name a flagset can hold.
    const std::vector<std::string> known = {"random_throws", "random_sounds", "random_global_rules"};
    const struct {
        const char* text;
        std::string named;
    } cases[] = {
        {"/random_sfx/",
         "/random_sfx/ (that is a command-string item; in a flagset write /random_sounds/, or give it "
         "in COMMANDS)"},
        {"/random_global/",
         "/random_global/ (that is a command-string item; in a flagset write /random_global_rules/, "
         "or give it in COMMANDS)"},
        {"/random_sfxx/", "/random_sfxx/ (no flag has this item; did you mean /random_sounds/?)"},
        {"/random_sound/", "/random_sound/ (no flag has this item; did you mean /random_sounds/?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(untaken_text(c.text, known), "not taken from the flagset text: " + c.named);
    }
    // Without the flag there is nothing to lead to.
    EXPECT_EQ(untaken_text("/random_sfx/", {"random_throws"}),
              "not taken from the flagset text: /random_sfx/ (no flag has this item; did you mean /random_throws/?)");
}

// The seed is what follows "seed" and one space, inner spaces included. /seed_stamp/, /seeded/ and
// /seeds/ share the first letters but set no seed.
TEST(UntakenText, OnlySeedAndOneSpaceMakeTheSeedItem) {
    EXPECT_EQ(read_flagset("/seed_stamp/ /seed typed seed/ /seeded/").seed, "typed seed");
    EXPECT_EQ(read_flagset("/seed_stamp/ /seeds/").seed, std::nullopt);
}

}  // namespace
}  // namespace pebble
