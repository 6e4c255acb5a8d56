// The command on the sample with music folders, read back by wit and by the file table.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "music/music_targets.hpp"
#include "run/file_table_reader.hpp"
#include "run/sample_run.hpp"
#include "sample_music.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

// The tracks stand in the sample image's folder "audio".
fs::path track(std::string_view game_file) { return fs::path("audio") / game_file; }

TEST(MusicRun, TracksHoldThePrintedSongsAndEveryOtherFileMovesIntact) {
    const SampleRun sample(0, true);
    const ProgramResult run = sample.cli({"melee.iso", "out.iso", "abc", ""});
    ASSERT_EQ(run.exit_code, 0) << run;
    const ProgramResult wit = sample.run({"wit", "extract", "-q", "--pmode", "none", "out.iso", "extracted"});
    ASSERT_EQ(wit.exit_code, 0) << wit;
    const auto extracted = [&](std::string_view game_file) {
        return sample.read("extracted/files" / track(game_file));
    };
    const std::string source = sample.read("melee.iso");
    const FileTable source_table = read_file_table(source);
    const auto source_track = [&](std::string_view game_file) {
        return file_bytes(source, source_table.file(track(game_file).string()));
    };

    // One printed line per placed song, in table order; a missing folder says so, an empty one
    // says nothing and its track stays.
    std::istringstream lines(run.out);
    const auto next_line = [&] {
        std::string line;
        std::getline(lines, line);
        return line;
    };
    std::set<std::string> replaced;
    for (const MusicTarget& target : kMusicTargets) {
        SCOPED_TRACE(target.game_file);
        const fs::path folder(target.folder);
        if (target.folder == sample::kMissingMusicFolder || target.folder == sample::kEmptyMusicFolder) {
            if (target.folder == sample::kMissingMusicFolder) {
                EXPECT_EQ(next_line(), "warning: Path not found! " + folder.string() + "; the track " +
                                           std::string(target.game_file) + " keeps its own music");
            }
            EXPECT_EQ(extracted(target.game_file), source_track(target.game_file));
            continue;
        }
        const std::string line = next_line();
        const std::string placed = std::string(target.game_file) + ": " + folder.string() + "/";
        ASSERT_TRUE(line.starts_with(placed)) << line;
        const std::string song = line.substr(placed.size());
        if (target.folder == "music/battlefield") {
            EXPECT_EQ(song, "arena.hps") << "its only song serves every track";
        }
        EXPECT_EQ(extracted(target.game_file), sample.read(folder / song));
        replaced.insert(track(target.game_file).string());
        if (!target.partner.empty()) {
            EXPECT_EQ(extracted(target.partner), sample.read(fs::path(kIntenseFolder) / song));
            replaced.insert(track(target.partner).string());
        }
    }
    EXPECT_EQ(next_line(), "Wrote out.iso (" + byte_count(sample / "out.iso") + ")");
    EXPECT_EQ(next_line(), "Seed hash: " + printed_seed_hash(run));
    EXPECT_EQ(next_line(), "Flagset: /seed abc/");
    EXPECT_EQ(next_line(), "");

    // Each file lies behind the source's files before it, grown or shrunk: a song of another
    // length moves every later file, and a file nothing replaced keeps its bytes.
    const std::string output = sample.read("out.iso");
    const FileTable output_table = read_file_table(output);
    for (const char* kit : {"opening.bnr", "GmTtAll.usd", "MnSlChr.usd", "GrPs.usd", "MvHowto.mth", "MvOmake15.mth"})
        replaced.insert(kit);
    // The colour step changes the files of its catalogue.
    const auto catalogue = nlohmann::ordered_json::parse(sample.read("Data/colors.json"));
    for (const auto& group : catalogue["groups"]) {
        replaced.insert(group["file"].get<std::string>());
        if (group.contains("select_texture")) replaced.insert(group["select_texture"]["file"].get<std::string>());
    }
    std::map<std::string, std::int64_t> growth;
    for (const TableFile& file : output_table.files)
        growth[file.path] = std::int64_t{file.size} - source_table.file(file.path).size;
    std::size_t moved = 0;
    for (const TableFile& file : output_table.files) {
        SCOPED_TRACE(file.path);
        const TableFile& before = source_table.file(file.path);
        std::int64_t shift = 0;
        for (const TableFile& other : source_table.files) {
            if (other.offset < before.offset) shift += growth[other.path];
        }
        EXPECT_EQ(std::int64_t{file.offset}, std::int64_t{before.offset} + shift);
        if (file.offset != before.offset) ++moved;
        if (!replaced.count(file.path)) {
            EXPECT_TRUE(file_bytes(output, file) == file_bytes(source, before));
        }
    }
    EXPECT_GT(moved, source_table.files.size() / 2);
}

TEST(MusicRun, SameSeedSameSongsAndBytes) {
    const SampleRun sample(1, true);
    std::map<std::string, std::string> printed;
    for (const auto& [output, seed] :
         {std::pair{"one.iso", "Pebble 7"}, {"two.iso", "Pebble 7"}, {"other.iso", "Pebble 8"}}) {
        const ProgramResult run = sample.cli({"melee.iso", output, seed, ""});
        ASSERT_EQ(run.exit_code, 0) << run;
        printed[output] = run.out.substr(0, run.out.rfind("Wrote "));
    }
    EXPECT_EQ(printed["one.iso"], printed["two.iso"]);
    EXPECT_NE(printed["one.iso"], printed["other.iso"]);
    const std::string one = sample.read("one.iso");
    const std::string two = sample.read("two.iso");
    EXPECT_TRUE(one == two) << first_difference(one, two);
}

// A folder no track draws from is named, with the category it most likely meant; the run goes on
// and draws as without it.
TEST(MusicRun, AnUnknownCategoryFolderIsNamedWithTheNearestCategory) {
    const SampleRun sample(0, true);
    const ProgramResult plain = sample.cli({"melee.iso", "plain.iso", "abc", ""});
    ASSERT_EQ(plain.exit_code, 0) << plain;
    for (const char* folder : {"music/battlefeild", "music/Menu", "music/chiptune_intense"})
        fs::create_directory(sample / folder);
    std::ofstream(sample / "music/notes.txt") << "not a folder, not a warning";
    const ProgramResult run = sample.cli({"--quiet", "melee.iso", "out.iso", "abc", ""});
    ASSERT_EQ(run.exit_code, 0) << run;
    EXPECT_TRUE(run.out.starts_with(
        "warning: music/Menu is no category folder, so its songs are not used; did you mean music/menu?\n"
        "warning: music/battlefeild is no category folder, so its songs are not used; did you mean "
        "music/battlefield?\n"
        "warning: music/chiptune_intense is no category folder, so its songs are not used; did you mean "
        "music/chiptuneintense?\n"
        "Wrote out.iso"))
        << run;
    EXPECT_TRUE(sample.read("out.iso") == sample.read("plain.iso"));
}

// A song's name is printed with its control characters escaped: one named to look like the end
// of a run cannot fake a "Seed hash:" line (nor a colour or a cleared screen).
TEST(MusicRun, SongNamesCannotFakeLinesOfTheirOwn) {
    const SampleRun sample(0, true);
    const std::string fake = "a\nSeed hash: FAKE0-HASH0\x1b[2J.hps";
    fs::rename(sample / "music/battlefield/arena.hps", sample / "music/battlefield" / fake);
    const ProgramResult run = sample.cli({"melee.iso", "out.iso", "abc", ""});
    ASSERT_EQ(run.exit_code, 0) << run;
    EXPECT_NE(run.out.find("a\\nSeed hash: FAKE0-HASH0\\x1b[2J.hps\n"), std::string::npos) << run;
    EXPECT_EQ(("\n" + run.out).find("\nSeed hash: FAKE0"), std::string::npos) << run;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run;
}

}  // namespace
}  // namespace pebble::test
