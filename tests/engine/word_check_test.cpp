// Words a command string may use: a typo is refused with the nearest word before any work, and
// nothing the program ships or documents is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "disc/disc_image.hpp"
#include "engine/application.hpp"
#include "engine/command_vetting.hpp"
#include "engine/expansions.hpp"
#include "engine/parser.hpp"
#include "engine/word_check.hpp"
#include "fighters/fighter.hpp"
#include "flagset/catalogue.hpp"
#include "sample_disc.hpp"
#include "support/program_paths.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "util/nearest_word.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

// What a run says of the command string before anything is written, or "no error".
std::string refusal(const std::string& commands) {
    return test::thrown_message([&] {
        if (const std::optional<Error> refused = vet_commands(commands, GameKit{}).refusal()) throw *refused;
    });
}

TEST(WordCheck, ATypoOfEachKindOfWordIsRefusedWithTheNearestWord) {
    const auto typo = [](std::string command, std::string phrase, std::string meant) {
        return std::array<std::string, 2>{
            command, "command " + command + ": \"" + phrase + "\" matches nothing; did you mean \"" + meant + "\"?"};
    };
    const std::array<std::string, 2> cases[] = {
        typo("|attribute_wieght 50:130|", "wieght", "weight"),       // an attribute's own tag
        typo("|attribute_specail 75%:130%|", "specail", "special"),  // block of attributes
        typo("|attribute_artcle 75%:130%|", "artcle", "article"),
        typo("|attribute_jumpsquatframe 5|", "jumpsquatframe", "jumpsquatframes"),          // a common attribute's name
        typo("|passivesuperarmer [%15] 20:60|", "passivesuperarmer", "passivesuperarmor"),  // a special attribute
        typo("|fairybowlandinglg 1|", "fairybowlandinglg", "fairybowlandinglag"),           // an article attribute
        typo("|hitbox_fsmsh_damage 5|", "fsmsh", "fsmash"),                                 // a move's tag
        typo("|hitbox_aerail_damage 5|", "aerail", "aerial"),
        typo("|throw_fthrw_damage 5|", "fthrw", "fthrow"),            // a throw's move tag
        typo("|hitbox_sweetpot_damage 5|", "sweetpot", "sweetspot"),  // tags from values and places
        typo("|meteorr_angle 270|", "meteorr", "meteor"),
        typo("|spkie_angle 270|", "spkie", "spike"),
        typo("|hitbox_sakuria_angle 45|", "sakuria", "sakurai"),
        typo("|hitbox_setknockbak_damage 5|", "setknockbak", "setknockback"),
        typo("|hitbox_stronghti_damage 5|", "stronghti", "stronghit"),
        typo("|hitbx_damage 5|", "hitbx", "hitbox"),  // what records start with
        typo("|projectle_damage 5|", "projectle", "projectile"),
        typo("|hitbox_damgae 5|", "damgae", "damage"),    // a property word
        typo("|hitbox_damage 5 |", "damage ", "damage"),  // a space after the number
        typo("|bowsr_damage 5|", "bowsr", "bowser"),      // a fighter's name
        typo("|mario_fiar_damage 5|", "fiar", "fair"),
        typo("|animation_normall 0.8:1.25|", "normall", "normal"),              // a move's tag, for speeds
        typo("|animation_forwardthrw 1.2|", "forwardthrw", "forwardthrow"),     // a subaction's name
        typo("|animation_koopaklw 1.2|", "koopaklw", "koopaklaw"),              // a special subaction's name
        typo("|animation_captainfalcn 1.2|", "captainfalcn", "captainfalcon"),  // a fighter's subactions
        typo("|shuffle_hitbox_balanced 25|", "hitbox", "hitboxes"),             // what a shuffle runs on
        typo("|shuffle_hitboxes_balancd 25|", "balancd", "balanced"),
        typo("|shuffle_aura 40|", "aura", "auras"),
        typo("|random_gxf 15|", "gxf", "gfx"),  // what a randomizer runs on
        typo("|random_sfz 60|", "sfz", "sfx"),
        typo("|random_auraz 15|", "auraz", "auras"),
        typo("|exclude_fsmsh|", "fsmsh", "fsmash"),  // what an exclusion takes
        {"|common_shield_hpp 70%:135%|",
         "command |common_shield_hpp 70%:135%|: there is no common constant named \"shield_hpp\"; did you mean "
         "\"shield_hp\"?"},
        {"/random_hitbox/", "item /random_hitbox/ matches nothing; did you mean /random_hitboxes/?"},
        {"/random_throw/", "item /random_throw/ matches nothing; did you mean /random_throws/?"},
        {"/random_element/", "item /random_element/ matches nothing; did you mean /random_elements/?"},
        {"/random_attribute/", "item /random_attribute/ matches nothing; did you mean /random_attributes/?"},
        {"/random_special_attribute/",
         "item /random_special_attribute/ matches nothing; did you mean /random_special_attributes/?"},
        {"/random_globals/", "item /random_globals/ matches nothing; did you mean /random_global/?"},
        {"/random_sfxx/", "item /random_sfxx/ matches nothing; did you mean /random_sfx/?"},
        // The flagset's names of built-in items are named as such, and near misses of them lead
        // to the command string's name rather than the nearest spelling (/random_throws/).
        {"/random_sounds/",
         "item /random_sounds/: that is a flagset item; in a command string write /random_sfx/ (or use --flagset)"},
        {"/random_global_rules/",
         "item /random_global_rules/: that is a flagset item; in a command string write /random_global/ (or use "
         "--flagset)"},
        {"/random_sound/", "item /random_sound/ matches nothing; did you mean /random_sfx/?"},
        {"/random_global_rule/", "item /random_global_rule/ matches nothing; did you mean /random_global/?"},
        {"/chaos_turnip/ |hitbox_damage 5|", "item /chaos_turnip/ matches nothing; did you mean /chaos_turnips/?"},
    };
    for (const auto& [commands, message] : cases) {
        SCOPED_TRACE(commands);
        EXPECT_EQ(refusal(commands), message);
    }
    // Any word at all gets the nearest one the vocabulary has.
    EXPECT_TRUE(refusal("|frobnicate 10|")
                    .starts_with("command |frobnicate 10|: \"frobnicate\" matches nothing; did you mean \""))
        << refusal("|frobnicate 10|");
}

TEST(WordCheck, NothingShippedOrDocumentedIsRefused) {
    std::vector<std::string> accepted;
    // Every built-in expansion, also the commands that select nothing in any image.
    for (const Expansion& expansion : kBuiltinExpansions) accepted.push_back("/" + std::string(expansion.name) + "/");
    // Every flag of the shipped catalogues.
    for (const char* file : {"standard", "special", "gecko", "custom"}) {
        const Catalogue catalogue =
            Catalogue::read(std::filesystem::path(test::kTestsDir) / ".." / "Data" / (std::string(file) + ".json"));
        for (const CatalogueFlag& flag : catalogue.flags()) accepted.push_back(flag.commands);
    }
    // The documented examples of commands and of how words select.
    for (const char* example : {
             "|hitbox_damage [<5] 1:4|",
             "|hitbox_damage [>6] 80%:125%|",
             "|hitbox_angle [%10] 361|",
             "|hitbox_setkb [!0 <120] 60%:120%|",
             "|hitbox_base [<40 >0] 0:50|",
             "|hitbox_element [%15 !8 !11] Fire|",
             "|common_knockback_multiplier 90%:115%|",
             "|headbuttgravity [%10] -0.05:-0.1|",
             "|aerialfalconpunchverticalmomentum 0.92:0.925|",
             "|random_sfx 10|",
             "|shuffle_hitboxes_balanced 25|",
             "|shuffle_hitboxes_unbalanced 25|",
             "|shuffle_hitboxes 25|",
             "|random_sfx_gfx 10|",
             "|vegetablebaseodds 1||vegetableitem1odds 1|",
             "|mario_damage 5|",
             "|ko_hitbox_damage 5|",
             "|dr. mario_hitbox_damage 5|",
             "|link_hitbox_hitbox0_hit2_damage 5|",
             "|animation_aerial 1.3|",
             "|exclude_fsmash| |normalize|",
             "/random_throws/ |hitbox_damage 5|",
             "|hitbox_damage 5| //",
         }) {
        accepted.emplace_back(example);
    }
    for (const std::string& commands : accepted) EXPECT_EQ(refusal(commands), "no error") << commands;
}

// The loader numbers a move's hitboxes from hitbox0 and its hits from hit1; every form of command
// that selects by tags knows those words, and a number the loader never writes is refused.
TEST(WordCheck, NumberedTagsAreKnownInEveryFormAndNumbersNoRecordCarriesAreRefused) {
    for (const char* commands : {
             "|exclude_hit1| |shuffle_hitboxes 50|",
             "|exclude_hitbox0|",
             "|exclude_Hit12|",  // an exclusion matches tags without regard to case
             "|hit2_damage 5|",
             "|hitbox_hitbox10_damage 5|",
             "|mario_hit1_damage 5|",
             "|animation_hit3 1.2|",
         }) {
        EXPECT_EQ(refusal(commands), "no error") << commands;
    }
    const auto uncarried = [](std::string command, std::string word) {
        return std::array<std::string, 2>{command, "command " + command + ": \"" + word +
                                                       "\" matches nothing; numbered tags run hitbox0, hitbox1, "
                                                       "... and hit1, hit2, ..., without leading zeros"};
    };
    const std::array<std::string, 2> cases[] = {
        uncarried("|hit0_damage 5|", "hit0"),
        uncarried("|hitbox_hit01_damage 5|", "hit01"),
        uncarried("|hitbox00_damage 5|", "hitbox00"),
        uncarried("|animation_hit0 1.2|", "hit0"),
        uncarried("|exclude_hit0|", "hit0"),
        uncarried("|exclude_hitbox00|", "hitbox00"),  // though "hitbox" lies inside it
        uncarried("|exclude_Hit01|", "hit01"),
        uncarried("|hitbox_hit1234567890_damage 5|", "hit1234567890"),
    };
    for (const auto& [commands, message] : cases) {
        SCOPED_TRACE(commands);
        EXPECT_EQ(refusal(commands), message);
    }
    // No word of the vocabulary reads as a number no record carries.
    for (const std::string& word : command_vocabulary())
        EXPECT_FALSE(contains(refusal("|exclude_" + word + "|"), "numbered tags")) << word;
}

// The vocabulary is taken from the model's tables: every tag a loaded fighter's records carry
// is known, so the check can never refuse a word that selects something.
TEST(WordCheck, EveryTagOfTheLoadedSampleIsKnown) {
    const test::TempFolder folder;
    sample::write_sample_image(folder / "melee.iso", {});
    DiscImage disc(folder / "melee.iso", [](const std::string&) {});
    EventRegistry registry;
    const std::vector<Fighter> fighters = load_fighters(disc, registry, [](const std::string&) {});
    std::set<std::string> unknown;
    const auto check = [&](const std::vector<std::string>& tags) {
        for (const std::string& tag : tags)
            if (!known_phrase(tag)) unknown.insert(tag);
    };
    for (const Fighter& fighter : fighters) {
        for (const auto& hitbox : fighter.projectile_hitboxes) check(hitbox->tags);
        for (const Subaction& subaction : fighter.subactions) {
            check(subaction.tags);
            for (const auto& hitbox : subaction.hitboxes) check(hitbox->tags);
            for (const auto& throw_event : subaction.throws) check(throw_event->tags);
        }
        for (const Attribute& attribute : fighter.attributes) check(attribute.tags);
    }
    EXPECT_TRUE(unknown.empty()) << "first unknown tag: " << (unknown.empty() ? "" : *unknown.begin());
}

TEST(WordCheck, EditDistanceCountsASwapOfNeighboursAsOneEdit) {
    EXPECT_EQ(edit_distance("wieght", "weight"), 1u);
    EXPECT_EQ(edit_distance("kitten", "sitting"), 3u);
    EXPECT_EQ(edit_distance("", "abc"), 3u);
    EXPECT_EQ(edit_distance("ca", "abc"), 3u);  // a swapped pair is not edited again
    const std::vector<std::string> words = {"gfx", "sfx"};
    EXPECT_EQ(nearest_word("xfx", words), "gfx");  // a tie goes to the earlier word
    EXPECT_EQ(nearest_word("xfx", {}), "");
}

}  // namespace
}  // namespace pebble
