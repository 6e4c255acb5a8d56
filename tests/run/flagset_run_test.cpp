// The window's flagset text on the command line: the same catalogues in Data/ turn it into the
// seed and command string the window would use, and the run makes the same image.
#include <gtest/gtest.h>

#include "engine/expansions.hpp"
#include "engine/item_aliases.hpp"
#include "flagset/catalogue.hpp"
#include "flagset/flagset_text.hpp"
#include "run/refusal.hpp"
#include "util/file_io.hpp"

namespace pebble::test {
namespace {

// The command string the flagset's items tick, built by python3 from the catalogues as the
// window lays out its rows: standard, special, Gecko and custom, each in file order.
std::string oracle_commands(const SampleRun& sample, const std::string& items, const std::string& shuffle) {
    const ProgramResult python =
        sample.run({"python3", "-c",
                    "import json, sys\n"
                    "items = sys.argv[1].split()\n"
                    "out = ''\n"
                    "for name in ['standard', 'special', 'gecko', 'custom']:\n"
                    "    for flag, entry in json.load(open('Data/' + name + '.json')).items():\n"
                    "        if flag.lower().replace(' ', '_') in items: out += entry['Commands'] + ' '\n"
                    "sys.stdout.write(out + sys.argv[2])\n",
                    items, shuffle});
    EXPECT_EQ(python.exit_code, 0) << python;
    return python.out;
}

TEST(FlagsetRun, TheFlagsetGivesTheImageOfTheCommandStringItStandsFor) {
    struct Case {
        std::string flagset;
        std::string seed;
        std::string items;
        std::string shuffle;  // as the window writes it into the command string
    };
    const Case cases[] = {
        {"/seed Flag Seed/ /random_attributes/ /random_elements/ /shuffle_balanced 30/", "Flag Seed",
         "random_attributes random_elements", "|shuffle_hitboxes_balanced 30|"},
        // Lines end in "\r\n" when pasted from elsewhere; the menu keeps "balanced" unless named.
        {"/random_hitboxes/\r\n/seed other/ /shuffle_unbalanced 40/", "other", "random_hitboxes",
         "|shuffle_hitboxes 40|"},
        // A flag whose item holds the word "seed" is a flag like any other, not the seed.
        {"/seed quiet/ /random_throws/ /seed_stamp/", "quiet", "random_throws seed_stamp", ""},
    };
    const SampleRun sample;
    for (const Case& c : cases) {
        const std::string commands = oracle_commands(sample, c.items, c.shuffle);
        // Saved by a Windows editor: the byte-order mark at its start is no part of the text.
        const std::string saved = "\xEF\xBB\xBF" + c.flagset;
        write_whole_file(sample / "flagset.txt", Bytes(saved.begin(), saved.end()));
        const ProgramResult from_text = sample.cli({"--report", "--flagset", c.flagset, "melee.iso", "a.iso"});
        ASSERT_EQ(from_text.exit_code, 0) << c.flagset << from_text;
        const ProgramResult from_file = sample.cli({"--flagset-file", "flagset.txt", "melee.iso", "b.iso"});
        ASSERT_EQ(from_file.exit_code, 0) << c.flagset << from_file;
        const ProgramResult direct = sample.cli({"melee.iso", "c.iso", c.seed, commands});
        ASSERT_EQ(direct.exit_code, 0) << commands << direct;
        const std::string image = sample.read("c.iso");
        EXPECT_EQ(first_difference(sample.read("a.iso"), image), "identical") << c.flagset;
        EXPECT_EQ(first_difference(sample.read("b.iso"), image), "identical") << c.flagset;
        EXPECT_NE(sample.read("a.html").find("<pre id=\"commands\">" + commands + "</pre>"), std::string::npos)
            << "the page shows the command string built: " << commands;
    }
}

TEST(FlagsetRun, AFlagsetWithoutASeedOrAFileThatIsNotThereIsRefused) {
    expect_each_refused({
        {"commands and plain text are not taken",
         says("not taken from the flagset text: \"|random_sfx 60| hello\" (text outside /items/: a flagset holds only "
              "item names, and commands belong in a custom flag)"),
         {"--flagset", "/seed a/ |random_sfx 60| hello /random_sounds/", "melee.iso", "out.iso"}},
        {"an item no flag has",
         says("not taken from the flagset text: /random_sound/ (no flag has this item; did you "
              "mean /random_sounds/?)"),
         {"--flagset", "/seed a/ /random_sound/", "melee.iso", "out.iso"}},
        {"a shuffle without a whole percent",
         says("not taken from the flagset text: /shuffle_balanced 25%/ (the shuffle takes a whole number from 1 to "
              "100, as in /shuffle_balanced 25/)"),
         {"--flagset", "/seed a/ /shuffle_balanced 25%/", "melee.iso", "out.iso"}},
        {"two seeds",
         says("not taken from the flagset text: /seed a/ and /seed b/ (two seeds; a flagset holds one)"),
         {"--flagset", "/seed a/ /random_sounds/ /seed b/", "melee.iso", "out.iso"}},
        {"a command string's item in a flagset",
         says("not taken from the flagset text: /random_global/ (that is a command-string item; in a flagset write "
              "/random_global_rules/, or give it in COMMANDS)"),
         {"--flagset", "/seed a/ /random_global/", "melee.iso", "out.iso"}},
        {"a flagset item in a command string",
         says("item /random_sounds/: that is a flagset item; in a command string write /random_sfx/ (or use "
              "--flagset)"),
         {"melee.iso", "out.iso", "a", "/random_hitboxes/ /random_sounds/"}},
        {"no seed",
         says("the flagset text names no seed; add one as /seed TEXT/, or draw one with --random-seed"),
         {"--flagset", "/random_attributes/", "melee.iso", "out.iso"}},
        {"empty seed",
         says("the flagset text names no seed; add one as /seed TEXT/, or draw one with --random-seed"),
         {"--flagset", "/seed / /random_attributes/", "melee.iso", "out.iso"}},
    });
    const SampleRun sample;
    write_whole_file(sample / "utf16.txt", Bytes{0xFF, 0xFE, '/', 0, 's', 0, '/', 0});
    const ProgramResult utf16 = sample.cli({"--flagset-file", "utf16.txt", "melee.iso", "out.iso"});
    EXPECT_EQ(utf16.exit_code, 1) << utf16;
    EXPECT_EQ(utf16.err, "error: utf16.txt is UTF-16 text; save it as UTF-8\n");
    const ProgramResult missing = sample.cli({"--flagset-file", "missing.txt", "melee.iso", "out.iso"});
    EXPECT_EQ(missing.exit_code, 1) << missing;
    EXPECT_NE(missing.err.find("missing.txt"), std::string::npos) << missing;
    EXPECT_FALSE(std::filesystem::exists(sample / "out.iso"));
}

// The shipped flags that stand for one built-in item are named by it, or the alias table knows
// their two names.
TEST(FlagsetRun, TheAliasTableKnowsEveryShippedFlagNamedApartFromItsItem) {
    const SampleRun sample;
    std::size_t aliased = 0;
    const Catalogue standard = Catalogue::read(sample / "Data/standard.json");
    for (const CatalogueFlag& flag : standard.flags()) {
        SCOPED_TRACE(flag.name);
        const std::string& commands = flag.commands;
        ASSERT_TRUE(commands.size() > 2 && commands.front() == '/' && commands.back() == '/');
        const std::string builtin = commands.substr(1, commands.size() - 2);
        const std::string item = item_name(flag.name);
        if (item == builtin) continue;
        EXPECT_EQ(alias_across(item, ItemSide::flagset), builtin);
        EXPECT_EQ(alias_across(builtin, ItemSide::command_string), item);
        ++aliased;
    }
    EXPECT_EQ(aliased, std::size(kItemAliases));
}

// Every flag a player can tick runs beside the standard ones, from the flagset text as the window
// reads it; Sound Chaos beside Random Sounds makes the image of its commands written out by hand.
TEST(FlagsetRun, EveryFlagRunsBesideTheStandardOnes) {
    const SampleRun sample;
    const std::string standard_items =
        "/seed s/ /random_hitboxes/ /random_throws/ /random_elements/ /random_attributes/ "
        "/random_special_attributes/ /random_global_rules/ /random_sounds/ /shuffle_balanced 25/ ";
    for (const char* item :
         {"chaos_turnips", "normalize_hitboxes", "random_move_speeds", "turbo_aerials", "slow_motion_specials",
          "random_auras", "shuffled_auras", "random_graphics", "sound_chaos", "pebblestorm_signature", "seed_stamp"}) {
        const ProgramResult run =
            sample.cli({"--flagset", standard_items + "/" + item + "/", "melee.iso", std::string(item) + ".iso"});
        EXPECT_EQ(run.exit_code, 0) << item << run;
    }
    const std::string by_hand = "|random_sfx 60| |shuffle_hitboxes_balanced 25| " +
                                standard({"random_hitboxes", "random_throws", "random_elements", "random_attributes",
                                          "random_special_attributes", "random_global", "random_sfx"});
    const ProgramResult hand = sample.cli({"melee.iso", "hand.iso", "s", by_hand});
    ASSERT_EQ(hand.exit_code, 0) << hand;
    EXPECT_EQ(first_difference(sample.read("sound_chaos.iso"), sample.read("hand.iso")), "identical");
}

}  // namespace
}  // namespace pebble::test
