// The seed hash: a function of what decides the image, and only of that.
#include "report/seed_hash.hpp"
#include "engine/canonical_commands.hpp"

#include <gtest/gtest.h>

#include <regex>

#include "disc/opened_file.hpp"
#include "engine/parser.hpp"
#include "run/file_table_reader.hpp"
#include "run/sample_run.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

const SeedHashInputs kBase{"f00d",
                           "abc",
                           canonical_commands(parse_flags("/random_hitboxes/ |hitbox_damage 1:4|")),
                           {{"Data/patched.dol", "00"}, {"hyaku.hps <- music/battlefield/a.hps", "11"}}};

TEST(SeedHash, TwoGroupsOfFiveFromEveryInput) {
    const std::string base = seed_hash("1.0", kBase);
    EXPECT_EQ(base, seed_hash("1.0", kBase));
    EXPECT_TRUE(std::regex_match(base, std::regex("[A-HJ-NP-Z2-9]{5}-[A-HJ-NP-Z2-9]{5}"))) << base;
    const auto with = [](auto change) {
        SeedHashInputs inputs = kBase;
        change(inputs);
        return seed_hash("1.0", inputs);
    };
    const std::pair<const char*, std::string> changed[] = {
        {"version", seed_hash("1.1", kBase)},
        {"the source's bytes", with([](SeedHashInputs& in) { in.source = "f00e"; })},
        {"seed", with([](SeedHashInputs& in) { in.seed = "abd"; })},
        {"commands",
         with([](SeedHashInputs& in) { in.commands = canonical_commands(parse_flags("/random_hitboxes/")); })},
        {"a file's bytes", with([](SeedHashInputs& in) { in.files[1].sha256 = "12"; })},
        {"the track a song went to",
         with([](SeedHashInputs& in) { in.files[1].role = "sp_metal.hps <- music/battlefield/a.hps"; })},
        {"a file fewer", with([](SeedHashInputs& in) { in.files.pop_back(); })},
        // The same characters split differently between the parts.
        {"parts split otherwise", with([](SeedHashInputs& in) {
             in.seed = "ab";
             in.commands = "c" + in.commands;
         })},
    };
    for (const auto& [what, hash] : changed) EXPECT_NE(hash, base) << what;
}

// Spelling never matters to the canonical form; what the engine reads, and the order, does.
TEST(SeedHash, CanonicalCommandsKeepOnlyWhatTheEngineReads) {
    const auto canonical = [](std::string_view text) { return canonical_commands(parse_flags(text)); };
    const std::string base = canonical("/random_hitboxes/ |hitbox_element [<5] Fire| |common_shield_hp 70%:135%|");
    // Differs from the base in spacing, a line break, missing gaps between commands, and the
    // element written as 1 for Fire. None of these changes what the engine reads.
    EXPECT_EQ(canonical("  /random_hitboxes/|hitbox_element [<5] 1|\n |common_shield_hp 70%:135%|  "), base);
    const char* const different[] = {
        "|common_shield_hp 70%:135%| /random_hitboxes/ |hitbox_element [<5] Fire|",    // order
        "/random_hitboxes/ |hitbox_element [<6] Fire| |common_shield_hp 70%:135%|",    // condition
        "/random_hitboxes/ |hitbox_element [<5] Fire| |common_shield_hp 70:135|",      // percents
        "/random_hitboxes/ |hitbox_element [<5] Fire| |common_shield_hp 70.0%:135%|",  // a real
    };
    for (const char* text : different) EXPECT_NE(canonical(text), base) << text;
}

// A file's digest is of the bytes the run placed: a file renamed over its path after it was
// opened does not change it.
TEST(SeedHash, FileDigestIsSha256OfTheBytesAsOpened) {
    const test::TempFolder folder;
    const std::string abc_digest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(sha256_hex(Bytes{'a', 'b', 'c'}), abc_digest);
    write_whole_file(folder / "song.hps", Bytes{'a', 'b', 'c'});
    const OpenedFile placed(folder / "song.hps", "the song");
    write_whole_file(folder / "other.hps", Bytes{'x', 'y', 'z'});
    std::filesystem::rename(folder / "other.hps", folder / "song.hps");
    EXPECT_EQ(sha256_hex(placed), abc_digest);
    // Larger than one part of the read.
    const Bytes large(3 << 20, 7);
    write_whole_file(folder / "large.bin", large);
    EXPECT_EQ(sha256_hex(OpenedFile(folder / "large.bin", "the file")), sha256_hex(large));
    EXPECT_EQ(sha256_hex(Bytes{}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// A file placed twice is read once; a file renamed over its path between the openings is another
// file, read on its own.
TEST(SeedHash, EachFileOfTheSystemIsDigestedOnce) {
    const test::TempFolder folder;
    write_whole_file(folder / "song.hps", Bytes{'a', 'b', 'c'});
    const OpenedFile first(folder / "song.hps", "the song");
    const OpenedFile again(folder / "song.hps", "the song");
    FileDigests digests;
    const std::string abc = sha256_hex(first);
    EXPECT_EQ(digests.sha256_hex(first), abc);
    // Rewritten in place, the same file is not read again: its digest is the one already taken.
    write_whole_file(folder / "song.hps", Bytes{'x', 'y', 'z'});
    EXPECT_EQ(digests.sha256_hex(again), abc);

    write_whole_file(folder / "other.hps", Bytes{'d', 'e', 'f'});
    std::filesystem::rename(folder / "other.hps", folder / "song.hps");
    const OpenedFile renamed_over(folder / "song.hps", "the song");
    EXPECT_EQ(digests.sha256_hex(renamed_over), sha256_hex(Bytes{'d', 'e', 'f'}));
    EXPECT_EQ(digests.sha256_hex(first), abc);
}

// Whole runs on the sample: the printed code against the image each run made.
TEST(SeedHash, SameImageSameCodeOtherImageOtherCode) {
    const test::SampleRun sample(0, true);
    const std::string commands = "/random_hitboxes/ /random_attributes/";
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        bool same;
    };
    // A lambda that returns a value cannot use ASSERT, so a failed run is recorded with EXPECT and
    // the code is still looked up in its output.
    const auto run = [&](const std::vector<std::string>& arguments) {
        const test::ProgramResult result = sample.cli(arguments);
        EXPECT_EQ(result.exit_code, 0) << result;
        return test::printed_seed_hash(result);
    };
    const std::string base = run({"melee.iso", "base.iso", "s", commands});
    // The flagset row carries the seed and the commands in one string. Reordering the same two
    // commands counts as another run, for the image as well as for the code.
    const Case cases[] = {
        {"same everything", {"melee.iso", "same.iso", "s", commands}, true},
        {"two spaces", {"melee.iso", "spaces.iso", "s", "/random_hitboxes/  /random_attributes/ "}, true},
        {"the flagset",
         {"--flagset", "/seed s/ /random_hitboxes/ /random_attributes/", "melee.iso", "flagset.iso"},
         true},
        {"reordered", {"melee.iso", "reordered.iso", "s", "/random_attributes/ /random_hitboxes/"}, false},
        {"another seed", {"melee.iso", "seed.iso", "t", commands}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.arguments) == base, c.same);
        // Finds the output image among the arguments. It comes last in the flagset form, but is
        // followed by the seed and the commands in the others, which puts it third from the end.
        const std::string image = c.arguments[c.arguments.size() - (c.arguments[0] == "--flagset" ? 1 : 3)];
        EXPECT_EQ(sample.read(image) == sample.read("base.iso"), c.same) << "the code follows the image";
    }

    // Another song under the same name: the image and the code change together.
    const std::filesystem::path song = "music/battlefield/arena.hps";
    Bytes bytes = read_whole_file(sample / song);
    // Flips one bit of the last byte, so the song's name and length stay the same and only its
    // content differs.
    bytes.back() ^= 1;
    // This changes the sample itself, so it has to come after every run that is compared with the
    // untouched songs.
    write_whole_file(sample / song, bytes);
    EXPECT_NE(run({"melee.iso", "song.iso", "s", commands}), base);
    EXPECT_NE(sample.read("song.iso"), sample.read("base.iso"));
}

// A source that passes every check but differs in one byte gives another code, whether or not
// the byte reaches the image; the same bytes under another name give the same code.
TEST(SeedHash, EveryByteOfTheSourceCounts) {
    const test::SampleRun sample;
    const std::string source = sample.read("melee.iso");
    const auto run = [&](const std::string& image) {
        const test::ProgramResult result = sample.cli({image, image + ".out", "s", "/random_hitboxes/"});
        EXPECT_EQ(result.exit_code, 0) << result;
        return test::printed_seed_hash(result);
    };
    const std::string base = run("melee.iso");
    const test::FileTable table = test::read_file_table(source);
    const struct {
        const char* what;
        std::uint64_t offset;
        bool image_changes;
    } changes[] = {
        {"a song the run copies as it is", table.file("audio/castle.hps").offset + 100, true},
        {"a movie the run replaces", table.file("MvHowto.mth").offset + 10, false},
        {"the last byte, behind the end the image is cut at", source.size() - 1, false},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        std::string changed = source;
        changed[change.offset] = static_cast<char>(changed[change.offset] ^ 0x20);
        write_whole_file(sample / "changed.iso", Bytes(changed.begin(), changed.end()));
        EXPECT_NE(run("changed.iso"), base);
        EXPECT_EQ(sample.read("changed.iso.out") != sample.read("melee.iso.out"), change.image_changes);
    }
    write_whole_file(sample / "copy.iso", Bytes(source.begin(), source.end()));
    EXPECT_EQ(run("copy.iso"), base);
}

}  // namespace
}  // namespace pebble
