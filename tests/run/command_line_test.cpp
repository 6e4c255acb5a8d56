// What the command line says before, beside and after a run: refusals of words that would do
// nothing, the quiet mode, the build-code output, the help and the flag list.
#include <gtest/gtest.h>

#include "run/refusal.hpp"
#include "util/text.hpp"

namespace pebble::test {
namespace {

// Each is refused before anything is written, and --explain refuses it in the same words.
TEST(CommandLine, TyposAreRefusedWithTheNearestWord) {
    const SampleRun sample;
    // Each `meant` is searched for anywhere in the error text, so a row may hold just a part of
    // it: the "frobnicate" row stops at the opening quote and leaves the suggested word open.
    const struct {
        const char* commands;
        const char* meant;
    } typos[] = {
        {"/random_hitbox/", "did you mean /random_hitboxes/?"},
        {"|frobnicate 10|", "\"frobnicate\" matches nothing; did you mean \""},
        {"|attribute_wieght 50:130|", "\"wieght\" matches nothing; did you mean \"weight\"?"},
        {"|animation_normall 0.8:1.25|", "\"normall\" matches nothing; did you mean \"normal\"?"},
        {"|shuffle_hitbox_balanced 25|", "\"hitbox\" matches nothing; did you mean \"hitboxes\"?"},
    };
    for (const auto& typo : typos) {
        SCOPED_TRACE(typo.commands);
        // Taken again for each row, so a file written or altered by the refused run shows up
        // against the second snapshot.
        const FolderSnapshot before = snapshot(sample.folder());
        const ProgramResult run = sample.cli({"melee.iso", "out.iso", "seed", typo.commands});
        EXPECT_EQ(run.exit_code, 1) << run;
        EXPECT_NE(run.err.find(typo.meant), std::string::npos) << run;
        expect_unchanged(before, snapshot(sample.folder()));
        const ProgramResult explained = sample.cli({"--explain", typo.commands});
        EXPECT_EQ(explained.exit_code, 1) << explained;
        // The whole text is compared here, not a fragment, and --explain is given no image, so the
        // refusal has to come from the commands alone.
        EXPECT_EQ(explained.err, run.err);
    }
}

TEST(CommandLine, QuietPrintsOnlyWarningsAndTheFinalLines) {
    const SampleRun sample(0, true);
    // "stray" stands outside the bars, so it draws the warning without stopping the run; the
    // closing advice still repeats the string as typed.
    const std::string commands = "stray |hitbox_damage 5|";
    const std::string warning = "warning: text outside bars is not a command and was ignored: \"stray\"\n";
    const ProgramResult quiet = sample.cli({"--quiet", "melee.iso", "out.iso", "seed", commands});
    ASSERT_EQ(quiet.exit_code, 0) << quiet;
    // Built from the quiet run: the size of the out.iso it wrote and the seed hash it printed. The
    // second run writes to the same name, so the size is read before it, and the ending check then
    // also shows that both runs agree on size and hash.
    const std::string final_lines =
        "Wrote out.iso (" + byte_count(sample / "out.iso") + ")\nSeed hash: " + printed_seed_hash(quiet) +
        "\nFlagset: none (no choice of catalogue flags and shuffle gives these "
        "commands); share the commands and seed instead: stray |hitbox_damage 5| /seed seed/\n";
    const ProgramResult chatty = sample.cli({"melee.iso", "out.iso", "seed", commands});
    ASSERT_EQ(chatty.exit_code, 0) << chatty;
    EXPECT_TRUE(chatty.out.starts_with(warning) && chatty.out.ends_with(final_lines)) << chatty;
    // The quiet run says the same, without the name of each song placed nor the missing folders
    // whose tracks keep their music.
    std::string without_songs;
    std::size_t songs = 0;
    // Each line is cut together with its '\n', so the kept lines joined give back the text byte
    // for byte, ready to compare with the quiet output.
    for (std::size_t at = 0, end; at < chatty.out.size(); at = end + 1) {
        end = chatty.out.find('\n', at);
        const std::string line = chatty.out.substr(at, end - at + 1);
        // Lower-casing lets ".HPS" match too, and the '\n' ties the match to the end of the line.
        // The warning about "stray" fits neither test and is kept.
        if (lower_case(line).ends_with(".hps\n") || line.starts_with("warning: Path not found! "))
            ++songs;
        else
            without_songs += line;
    }
    // With no such line, the comparison below could pass without showing that --quiet drops
    // anything.
    EXPECT_GT(songs, 0u) << chatty;
    EXPECT_EQ(quiet.out, without_songs);
}

TEST(CommandLine, ABuildCodeSaysWhereTheImageGoes) {
    const SampleRun sample;
    // The empty fourth argument holds the place of the commands, so that "code" lands in the
    // fifth, the build code.
    const ProgramResult run = sample.cli({"melee.iso", "mine.iso", "seed", "", "code"});
    ASSERT_EQ(run.exit_code, 0) << run;
    EXPECT_TRUE(run.out.starts_with("warning: with a build code the image goes to output.iso, not mine.iso\n")) << run;
    const ProgramResult named = sample.cli({"melee.iso", "output.iso", "seed", "", "code"});
    ASSERT_EQ(named.exit_code, 0) << named;
    EXPECT_EQ(named.out.find("warning"), std::string::npos) << named;
}

TEST(CommandLine, HelpAndFlagListSayHowToWriteAFlagset) {
    const SampleRun sample;
    const ProgramResult help = sample.cli({"--help"});
    ASSERT_EQ(help.exit_code, 0) << help;
    for (const char* part :
         {"--explain [SOURCE] COMMANDS", "--make-kit SOURCE", "--list-flags", "-C DIR", "--flagset-file FILE",
          "Examples:\n  pebblestorm melee.iso", "docs/commands.md", "--list-words [KIND]",
          "  pebblestorm --flagset \"/seed pebbles/", "listed by --list-flags"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part << "\n" << help;
    }
    // The option parser's own markers say nothing to a player.
    for (const char* leaked : {"Excludes", "arguments", "(0x)", "REQUIRED", "Usage:", "Print this help"})
        EXPECT_EQ(help.out.find(leaked), std::string::npos) << leaked << "\n" << help;
    const ProgramResult list = sample.cli({"--list-flags"});
    ASSERT_EQ(list.exit_code, 0) << list;
    // Anchored at the start, so this pins the first heading and its first flag, while the checks
    // after it accept their text anywhere in the list.
    EXPECT_TRUE(
        list.out.starts_with("Standard Flags (Data/standard.json)\n  /random_hitboxes/  Random Hitboxes\n"
                             "    commands: /random_hitboxes/\n"))
        << list;
    EXPECT_NE(list.out.find("  /sound_chaos/  Sound Chaos\n    commands: |random_sfx 60|\n"), std::string::npos)
        << list;
    EXPECT_NE(list.out.find("/seed TEXT/"), std::string::npos) << list;
}

}  // namespace
}  // namespace pebble::test
