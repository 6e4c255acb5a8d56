// Animation speeds and effect commands on the synthetic sample, read back from the output image
// with the test's own readers and with wit.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fighters/roster.hpp"
#include "run/file_table_reader.hpp"
#include "run/sample_run.hpp"

namespace pebble::test {
namespace {

// Offsets stored inside an archive count from the end of this header, so each one read below gets
// 0x20 added before it indexes the file.
constexpr std::uint32_t kArchiveHeader = 0x20;
constexpr std::uint32_t kEntrySize = 24;
// The length 4 is given because the text holds zero bytes; without it the string would end after
// 0xFC.
const std::string kFsmHead("\xFC\x00\x00\x00", 4);

// Reads four bytes big-endian: 3F C0 00 00 gives 0x3FC00000. Going through unsigned char keeps
// bytes from 0x80 up from turning negative, and `at` throws when the word reaches past the end.
std::uint32_t word(const std::string& bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return std::uint32_t{static_cast<unsigned char>(bytes.at(at + i))}; };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// Fighters whose scripts must stay where they are: the first test expects their archives not to
// grow even when a subaction is marked with a new speed.
bool no_injection(std::string_view fighter) {
    for (const char* name : {"Crazy Hand", "Master Hand", "Male Wireframe", "Female Wireframe", "Giga Bowser"})
        if (fighter == name) return true;
    return false;
}

// One fighter archive read the plain way: the first root node is the fighter header.
struct Archive {
    // The parameter hides the member of the same name and has been moved from, so the body must
    // say `this->bytes`. The member is set before the body runs, so data_block_size() can already
    // read it.
    explicit Archive(std::string bytes) : bytes(std::move(bytes)) {
        // The nodes lie behind the header, the data block and a table of four-byte entries counted
        // at 8. A block of 0x1000 bytes with 0x10 entries puts them at 0x20 + 0x1000 + 0x40 =
        // 0x1060.
        const std::uint32_t nodes = kArchiveHeader + data_block_size() + 4 * word(this->bytes, 8);
        const std::uint32_t header = word(this->bytes, nodes);
        table = word(this->bytes, kArchiveHeader + header + 12);
        // The count comes from the distance between two pointers in the fighter header: 0x1800
        // bytes make 256 entries. It holds only while the block pointed to at 20 directly follows
        // the table.
        count = (word(this->bytes, kArchiveHeader + header + 20) - table) / kEntrySize;
    }
    std::uint32_t data_block_size() const { return word(bytes, 4); }
    std::uint32_t events_offset(std::uint32_t index) const {
        return word(bytes, kArchiveHeader + table + index * kEntrySize + 12);
    }
    std::string name(std::uint32_t index) const {
        const std::size_t at = kArchiveHeader + word(bytes, kArchiveHeader + table + index * kEntrySize);
        return bytes.substr(at, bytes.find('\0', at) - at);
    }
    std::string data(std::size_t offset, std::size_t size) const { return bytes.substr(kArchiveHeader + offset, size); }

    std::string bytes;
    std::uint32_t table = 0;
    std::uint32_t count = 0;
};

// The inverse of word(): 0x3FC00000 becomes the bytes 3F C0 00 00. The braces build a string of
// exactly four characters, so zero bytes are kept.
std::string be32_text(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Every file of `after` lies where the size changes of the files stored before it in `before`
// put it: a grown archive moves each later file by its growth.
void expect_files_moved_by_growth(const FileTable& before, const FileTable& after) {
    // Table order need not be the order on the disc, so a copy is sorted by offset and the
    // caller's table stays as it is.
    std::vector<TableFile> stored = before.files;
    std::sort(stored.begin(), stored.end(), [](const TableFile& a, const TableFile& b) { return a.offset < b.offset; });
    std::int64_t shift = 0;
    // Growth met at the current offset, held back until a file at another offset comes. Signed
    // 64-bit sums let a file shrink as well as grow.
    std::int64_t pending = 0;
    std::uint32_t previous = 0;
    for (const TableFile& file : stored) {
        // With files at 100, 100 and 200 and the first growing by 8, the second is still expected
        // at 100 and the third at 208.
        if (file.offset != previous) shift += pending, pending = 0;  // files at one offset move together
        previous = file.offset;
        const TableFile& now = after.file(file.path);
        EXPECT_EQ(std::int64_t{now.offset}, std::int64_t{file.offset} + shift) << file.path;
        pending += std::int64_t{now.size} - std::int64_t{file.size};
    }
}

TEST(AnimationAndEffects, CommandsOnTheSampleGrowArchivesAndMoveLaterFiles) {
    const SampleRun sample;
    const std::string commands =
        "|random_auras 30| |shuffle_auras 20| |random_sfx 25| |random_gfx 25| |animation_smash 1.5|";
    // Both runs get the same seed and commands and differ only in the output's name, so the two
    // images must be equal byte for byte.
    for (const char* output : {"one.iso", "two.iso"}) {
        const ProgramResult run = sample.cli({"--log", "melee.iso", output, "pebble", commands});
        ASSERT_EQ(run.exit_code, 0) << run;
    }
    const std::string source = sample.read("melee.iso");
    const std::string image = sample.read("one.iso");
    const std::string again = sample.read("two.iso");
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole images;
    // first_difference gives the message instead.
    EXPECT_TRUE(image == again) << first_difference(image, again);

    const FileTable before = read_file_table(source);
    const FileTable after = read_file_table(image);
    expect_files_moved_by_growth(before, after);

    const nlohmann::json log = nlohmann::json::parse(sample.read("one.json"));
    int grown = 0;
    int kept_in_place = 0;
    for (const RosterEntry& fighter : kRoster) {
        SCOPED_TRACE(std::string(fighter.name));
        const Archive old_archive(file_bytes(source, before.file(std::string(fighter.archive))));
        const Archive new_archive(file_bytes(image, after.file(std::string(fighter.archive))));
        const std::uint32_t growth = static_cast<std::uint32_t>(new_archive.bytes.size() - old_archive.bytes.size());
        EXPECT_EQ(word(new_archive.bytes, 0), new_archive.bytes.size());
        // All growth must fall into the data block; the tables behind it may move but not get
        // longer.
        EXPECT_EQ(new_archive.data_block_size(), old_archive.data_block_size() + growth);
        const auto& subactions = log.at(std::string(fighter.name)).at("Subactions");
        for (std::uint32_t index = 0; index < old_archive.count; ++index) {
            // 1.5 has an exact binary form, so the number parsed from the log can be compared with
            // ==.
            const bool marked = subactions.at(old_archive.name(index)).at("Frame Speed Multiplier") == 1.5;
            if (!marked || no_injection(fighter.name)) {
                EXPECT_EQ(new_archive.events_offset(index), old_archive.events_offset(index)) << index;
                kept_in_place += marked;
                continue;
            }
            // A copied script lies at or past the old end of the data block. Only its first 8
            // bytes are checked here, the event word and 1.5 as a float (0x3FC00000), as the other
            // commands may change the script behind them.
            const std::uint32_t copy = new_archive.events_offset(index);
            EXPECT_GE(copy, old_archive.data_block_size()) << index;
            EXPECT_EQ(new_archive.data(copy, 8), kFsmHead + be32_text(0x3FC00000)) << index;
        }
        if (no_injection(fighter.name)) {
            EXPECT_EQ(growth, 0u);
        } else {
            EXPECT_GT(growth, 0u) << "the smash attacks were not copied";
            ++grown;
        }
    }
    EXPECT_EQ(grown, 27);
    EXPECT_GE(kept_in_place, 5 * 5) << "the five fighters' plain smash attacks are marked but stay in place";

    // wit reads every file of the output where its table says.
    const ProgramResult wit = sample.run({"wit", "files", "-ll", "--pmode", "none", "one.iso"});
    ASSERT_EQ(wit.exit_code, 0) << wit;
    // The groups are offset and size, both in hex, and the path below files/. Demanding a last
    // character other than a slash leaves directories out.
    static const std::regex file_line(R"(^\s*([0-9a-f]+)\+?\s+([0-9a-f]+)\s+\d+\s+files/(.*[^/])$)");
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> listed;
    std::istringstream lines(wit.out);
    std::smatch match;
    for (std::string line; std::getline(lines, line);)
        if (std::regex_match(line, match, file_line))
            listed[match[3]] = {std::stoul(match[1], nullptr, 16), std::stoul(match[2], nullptr, 16)};
    // The count must be compared before the loop below: looking up a path that wit did not list
    // adds an entry of two zeros to the map.
    EXPECT_EQ(listed.size(), after.files.size());
    for (const TableFile& file : after.files)
        EXPECT_EQ(listed[file.path], std::make_pair(file.offset, file.size)) << file.path;
}

// Without other commands each copy is its frame-speed event followed by the loaded script byte
// for byte; the copies lie back to back in table order from the old end of the data block.
TEST(AnimationAndEffects, CopiesAreTheLoadedScriptsBehindTheirFrameSpeedEvent) {
    const SampleRun sample;
    const ProgramResult run =
        sample.cli({"--log", "melee.iso", "out.iso", "seed", "|animation_smash 1.5| |animation_dash 0.5|"});
    ASSERT_EQ(run.exit_code, 0) << run;
    const nlohmann::json log = nlohmann::json::parse(sample.read("out.json"));
    const std::string source = sample.read("melee.iso");
    const std::string image = sample.read("out.iso");
    const std::pair<const char*, const char*> fighters[] = {
        {"Mario", "PlMr.dat"}, {"Bowser", "PlKp.dat"}, {"Roy", "PlFe.dat"}};
    for (const auto& [fighter, archive_name] : fighters) {
        SCOPED_TRACE(archive_name);
        const Archive old_archive(file_bytes(source, read_file_table(source).file(archive_name)));
        const Archive new_archive(file_bytes(image, read_file_table(image).file(archive_name)));
        // A changed script offset is the sign of a copy. Walking the table upwards keeps the list
        // in table order, which the neighbour checks below depend on.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> copies;  // subaction, copy offset
        for (std::uint32_t index = 0; index < old_archive.count; ++index)
            if (new_archive.events_offset(index) != old_archive.events_offset(index))
                copies.emplace_back(index, new_archive.events_offset(index));
        ASSERT_GE(copies.size(), 6u);
        EXPECT_EQ(copies.front().first, 12u) << "Dash comes first in table order";
        EXPECT_EQ(copies.front().second, old_archive.data_block_size());
        // The 12 bytes are the 8-byte speed event and a loaded script of a single 4-byte word.
        EXPECT_EQ(copies.at(1).second, old_archive.data_block_size() + 12) << "Dash's copy is 12 bytes";
        for (std::size_t i = 0; i < copies.size(); ++i) {
            SCOPED_TRACE(copies[i].first);
            const std::uint32_t start = copies[i].second;
            // A copy has no stored length: it ends where the next one starts, and the last one
            // where the new data block ends.
            const std::uint32_t end = i + 1 < copies.size() ? copies[i + 1].second : new_archive.data_block_size();
            // Stops the test before `end - start - 8` could wrap around below zero and ask for a
            // huge range.
            ASSERT_GT(end, start + 8);
            // Dash and the item dash attacks carry "dash", the smash attacks and item smashes "smash".
            const double multiplier =
                log.at(fighter).at("Subactions").at(old_archive.name(copies[i].first)).at("Frame Speed Multiplier");
            ASSERT_TRUE(multiplier == 1.5 || multiplier == 0.5) << multiplier;
            // The two floats as stored: 1.5 is 0x3FC00000 and 0.5 is 0x3F000000.
            const std::uint32_t speed = multiplier == 1.5 ? 0x3FC00000 : 0x3F000000;
            EXPECT_EQ(new_archive.data(start, 8), kFsmHead + be32_text(speed));
            EXPECT_EQ(new_archive.data(start + 8, end - start - 8),
                      old_archive.data(old_archive.events_offset(copies[i].first), end - start - 8));
            EXPECT_EQ(new_archive.data(end - 4, 1), std::string(1, '\0')) << "a copy ends with its end event";
        }
        // Behind the copies, the archive's tables as they were.
        EXPECT_EQ(new_archive.bytes.substr(kArchiveHeader + new_archive.data_block_size()),
                  old_archive.bytes.substr(kArchiveHeader + old_archive.data_block_size()));
    }
}

}  // namespace
}  // namespace pebble::test
