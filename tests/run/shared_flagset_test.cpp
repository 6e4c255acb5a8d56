// What a run hands out to repeat its game: the flagset it prints and puts on the page, run with
// --flagset, makes the same image under the same seed hash; where no flagset can, the run and the
// page say why and show the commands with their seed instead.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "report/html_writer.hpp"
#include "run/refusal.hpp"
#include "util/file_io.hpp"

namespace pebble::test {
namespace {

std::string printed_line(const ProgramResult& run, const std::string& start) {
    const std::size_t at = run.out.find("\n" + start);
    if (at == std::string::npos) return "(no " + start + "line)";
    const std::size_t from = at + 1 + start.size();
    return run.out.substr(from, run.out.find('\n', from) - from);
}

constexpr const char* kNoChoice = "no choice of catalogue flags and shuffle gives these commands";

TEST(SharedFlagset, WhatARunHandsOutRepeatsItsGame) {
    const SampleRun sample;
    const std::string custom =
        R"({"Soft Hits": {"Commands": "|hitbox_damage 1:4| /random_throws/", "Description": "d", "Credit": "c"}})";
    write_whole_file(sample / "Data/custom.json", Bytes(custom.begin(), custom.end()));
    struct Case {
        std::string seed;                    // empty: the run is made from the flagset
        std::string commands;                // or the flagset text
        std::optional<std::string> flagset;  // what it hands out; none: why not
        std::string no_flagset = {};
    };
    const Case cases[] = {
        {"s", "/random_hitboxes/", "/seed s/ /random_hitboxes/"},
        {"s", "/random_hitboxes/ /random_throws/", "/seed s/ /random_hitboxes/ /random_throws/"},
        {"two words", "/random_elements/ /random_attributes/ /random_special_attributes/",
         "/seed two words/ /random_elements/ /random_attributes/ /random_special_attributes/"},
        {"s", "/random_global/ /random_sfx/", "/seed s/ /random_global_rules/ /random_sounds/"},
        {"s", "/chaos_turnips/ |normalize|", "/seed s/ /chaos_turnips/ /normalize_hitboxes/"},
        {"s", "|animation_normal 0.8:1.25| |animation_aerial 1.3| |animation_special 0.75|",
         "/seed s/ /random_move_speeds/ /turbo_aerials/ /slow_motion_specials/"},
        {"s", "|random_auras 15| |shuffle_auras 40| |random_gfx 15|",
         "/seed s/ /random_auras/ /shuffled_auras/ /random_graphics/"},
        {"s", "|random_sfx 60| /random_sfx/", "/seed s/ /random_sounds/ /sound_chaos/"},
        {"s", "|gecko_044DEC0050424C53| |gecko_044DEC0453454544|", "/seed s/ /pebblestorm_signature/ /seed_stamp/"},
        {"s", "/random_hitboxes/ |shuffle_hitboxes_balanced 30|", "/seed s/ /random_hitboxes/ /shuffle_balanced 30/"},
        {"s", "|shuffle_hitboxes 7|", "/seed s/ /shuffle_unbalanced 7/"},
        {"s", "/random_throws/ |hitbox_damage 1:4|", "/seed s/ /soft_hits/"},
        {"gr\xC3\xBC\xC3\x9F \xE2\x82\xAC", "", "/seed gr\xC3\xBC\xC3\x9F \xE2\x82\xAC/"},
        {"", "/seed flag seed/ /random_hitboxes/\r\n/shuffle_unbalanced 40/ ",
         "/seed flag seed/ /random_hitboxes/  /shuffle_unbalanced 40/"},
        {"", "/random_throws/ /seed  spaced /", "/random_throws/ /seed  spaced /"},
        // No row holds these, or not in this order, or the shuffle is not last among the bars.
        {"s", "|hitbox_damage 1:4|", std::nullopt, kNoChoice},
        {"s", "|random_gfx 15| |random_auras 15|", std::nullopt, kNoChoice},
        {"s", "/random_throws/ /random_hitboxes/", std::nullopt, kNoChoice},
        {"s", "|shuffle_hitboxes_balanced 30| |normalize|", std::nullopt, kNoChoice},
        {"s", "|shuffle_hitboxes_balanced 300|", std::nullopt, kNoChoice},
        {"a/b", "/random_hitboxes/", std::nullopt,
         "the seed \"a/b\" holds '/', which would end its /seed \xE2\x80\xA6/ item in a flagset"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed + " " + c.commands);
        const std::string name = "run" + std::to_string(++number);
        const bool from_flagset = c.seed.empty();
        std::vector<std::string> arguments{"melee.iso", name + ".iso"};
        if (from_flagset) {
            arguments.insert(arguments.begin(), {"--flagset", c.commands});
        } else {
            arguments.insert(arguments.end(), {c.seed, c.commands});
        }
        // A seed with '/' cannot give the page its flagset, so that run goes without the page.
        const bool report = c.seed.find('/') == std::string::npos;
        if (report) arguments.insert(arguments.begin(), "--report");
        const ProgramResult run = sample.cli(arguments);
        ASSERT_EQ(run.exit_code, 0) << run;
        const std::string shared = printed_line(run, "Flagset: ");
        const std::string page = report ? sample.read(name + ".html") : "";
        if (!c.flagset) {
            const std::string commands = c.commands + " /seed " + c.seed + "/";
            EXPECT_EQ(shared, "none (" + c.no_flagset + "); share the commands and seed instead: " + commands);
            if (report) {
                EXPECT_NE(page.find("<pre id=\"flagset\">none: " + escape_html(c.no_flagset) + "</pre>"),
                          std::string::npos);
                EXPECT_NE(page.find("<pre id=\"share\">" + escape_html(commands) + "</pre>"), std::string::npos);
            }
            continue;
        }
        EXPECT_EQ(shared, *c.flagset);
        EXPECT_NE(page.find("<pre id=\"flagset\">" + escape_html(shared) + "</pre>"), std::string::npos);
        const ProgramResult again = sample.cli({"--flagset", shared, "melee.iso", name + "-again.iso"});
        ASSERT_EQ(again.exit_code, 0) << again;
        EXPECT_EQ(printed_seed_hash(again), printed_seed_hash(run));
        EXPECT_EQ(printed_line(again, "Flagset: "), shared);
        EXPECT_EQ(first_difference(sample.read(name + ".iso"), sample.read(name + "-again.iso")), "identical");
    }
}

// Without its catalogues a run still makes its image and says why it has no flagset; so does a
// run whose seed is empty, which no flagset can name.
TEST(SharedFlagset, WithoutCataloguesOrSeedTheRunSaysWhyThereIsNoFlagset) {
    const SampleRun sample;
    const ProgramResult empty_seed = sample.cli({"melee.iso", "empty.iso", "", "/random_throws/"});
    ASSERT_EQ(empty_seed.exit_code, 0) << empty_seed;
    EXPECT_EQ(printed_line(empty_seed, "Flagset: "),
              "none (the seed is empty, and a flagset names its seed); share the commands and seed instead: "
              "/random_throws/ /seed /");
    std::filesystem::remove(sample / "Data/custom.json");
    const ProgramResult run = sample.cli({"melee.iso", "out.iso", "s", "/random_throws/"});
    ASSERT_EQ(run.exit_code, 0) << run;
    EXPECT_TRUE(printed_line(run, "Flagset: ").starts_with("none (the flag catalogues cannot be read: ")) << run;
}

TEST(SharedFlagset, APageIsRefusedASeedThatCannotBeAFlagsetItem) {
    expect_each_refused({
        {"seed with a slash",
         says("the seed \"a/b\" holds '/', which would end its /seed \xE2\x80\xA6/ item in a flagset, and the spoiler "
              "page shows the flagset that repeats the game; choose a seed without '/'"),
         {"--report", "melee.iso", "out.iso", "a/b", "/random_hitboxes/"}},
    });
}

}  // namespace
}  // namespace pebble::test
