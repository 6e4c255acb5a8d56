// The sample kit's colour catalogue against the catalogue's published shape: groups, files,
// draws, counts and byte totals per group, and every offset that is known.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "colors/color_catalogue.hpp"
#include "sample_colors.hpp"
#include "support/temp_folder.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

// A target listed twice counts twice in both fields, so the byte total is that of the listing, not
// of distinct bytes.
struct FormatTotal {
    std::size_t count;
    std::uint64_t bytes;
};

// One row of the table below. Draws are compared as texts and in order; textures and records are
// keyed by format and kind name, so their order inside the group is not checked here.
struct ExpectedGroup {
    std::string file;
    std::vector<std::string> start;
    std::map<std::string, FormatTotal> textures;
    std::map<std::string, std::size_t> records;
    // Because 0 stands for no select texture, a row cannot expect one at the very start of a file.
    std::uint32_t select_offset;  // 0: none
    bool randomize_all;
};

const std::vector<std::string> kMethod75{"method", "offsets 75"};
const std::vector<std::string> kMethod128{"method", "offsets 128"};
// The order is part of the expectation, since draws from one generator give other values when they
// change places. The first stage row below has an order of its own and spells it out.
const std::vector<std::string> kStage{"offsets 50", "swap", "invert"};

// Rows stand in catalogue order and are matched to the groups by position. The tests further down
// also pick groups by number, such as 2, 9 or 14, so a row put in the middle shifts those too.
const ExpectedGroup kExpected[] = {
    {"GmTtAll.usd", kMethod75, {{"CMPR", {30, 15360}}}, {{"ZeroSeven", 6}, {"FourTwoFourEight", 34}}, 0, true},
    {"GmTitle.usd", {}, {}, {{"ZeroSeven", 10}, {"FourTwoFourEight", 12}}, 0, true},
    {"MnMaAll.usd",
     kMethod75,
     {{"RGB5A3", {4, 128}}},
     {{"ZeroSeven", 78}, {"FourTwoFourEight", 274}, {"Matrix", 1}},
     0,
     true},
    {"MnSlChr.usd", kMethod75, {{"RGB5A3", {2, 64}}}, {{"ZeroSeven", 3}, {"FourTwoFourEight", 401}}, 0, true},
    {"MnSlMap.usd",
     {"offsets 75"},
     {{"CMPR", {1, 8192}}, {"RGB5A3", {1, 32}}},
     {{"ZeroSeven", 4}, {"FourTwoFourEight", 63}},
     0,
     true},
    {"EfCaData.dat",
     kMethod128,
     {{"CMPR", {2, 2560}}, {"RGB5A3", {6, 30208}}},
     {{"CF2Color", 39}, {"ZeroSeven", 13}, {"FourTwoFourEight", 3}},
     0,
     true},
    {"PlDr.dat", kMethod128, {}, {{"FourTwoFourEight", 1}}, 0, true},
    {"PlFx.dat", kMethod128, {}, {{"FourTwoFourEight", 1}, {"Matrix", 6}}, 0, true},
    {"PlFc.dat", kMethod128, {}, {{"FourTwoFourEight", 1}, {"Matrix", 5}}, 0, true},
    {"EfFxData.dat", kMethod128, {}, {{"CF2Color", 13}, {"CF1Color", 6}, {"ZeroSeven", 5}, {"Matrix", 5}}, 0, true},
    {"PlPe.dat", kMethod128, {}, {{"FourTwoFourEight", 23}}, 0, true},
    {"PlPk.dat", kMethod128, {}, {{"ZeroSeven", 7}}, 0, true},
    {"PlPc.dat", kMethod128, {}, {{"ZeroSeven", 7}}, 0, true},
    {"EfPkData.dat", kMethod128, {}, {{"ZeroSeven", 7}, {"FourTwoFourEight", 1}, {"CF2Color", 12}}, 0, true},
    {"GrSt.dat",
     {"method 0", "offsets 50", "invert", "swap"},
     {{"RGB5A3", {6, 34496}}, {"CMPR", {52, 533056}}, {"RGB565", {2, 640}}},
     {},
     94656,
     false},
    {"GrPs.usd", kStage, {{"CMPR", {6, 62976}}, {"RGB565", {13, 5696}}, {"RGB5A3", {1, 320}}}, {}, 119424, true},
    {"GrOp.dat",
     kStage,
     {{"RGB5A3", {25, 25606}}, {"RGB565", {8, 230}}, {"RGBA8", {1, 524288}}, {"CMPR", {4, 2048}}},
     {},
     167680,
     false},
    {"GrIz.dat", kStage, {{"CMPR", {37, 213760}}, {"RGB5A3", {12, 9468}}, {"RGBA8", {2, 131072}}}, {}, 102912, false},
    {"GrNBa.dat", kStage, {{"CMPR", {11, 15616}}, {"RGB565", {6, 150528}}, {"RGB5A3", {1, 32768}}}, {}, 160704, false},
    {"GrNLa.dat",
     kStage,
     {{"CMPR", {3, 49152}}, {"RGBA8", {1, 65536}}},
     {{"ZeroSeven", 54}, {"FourTwoFourEight", 81}},
     164832,
     true},
};

// The catalogue as the kit file gives it, read back through the program's own reader.
ColorCatalogue written_catalogue() {
    // The folder has to outlive the read below; the catalogue is returned by value and does not
    // need the file afterwards.
    const test::TempFolder folder;
    const std::string json = sample::sample_color_catalogue_json();
    write_whole_file(folder / "colors.json", Bytes(json.begin(), json.end()));
    return read_color_catalogue(folder / "colors.json");
}

// Keeps the catalogue's order and its repeats, which the callers compare or count. Sorting or
// removing doubles here would break both.
std::vector<std::uint32_t> offsets_of(const ColorGroup& group, RecordKind kind) {
    std::vector<std::uint32_t> offsets;
    for (const RecordTarget& record : group.records)
        if (record.kind == kind) offsets.push_back(record.offset);
    return offsets;
}

TEST(SampleColorCatalogue, HasEveryGroupWithItsDrawsCountsAndByteTotals) {
    const ColorCatalogue catalogue = written_catalogue();
    // The loop uses one index for groups and rows, so a different number has to stop the test
    // before it reads past the table.
    ASSERT_EQ(catalogue.groups.size(), std::size(kExpected));
    std::size_t textures = 0, records = 0;
    for (std::size_t i = 0; i < catalogue.groups.size(); ++i) {
        const ColorGroup& group = catalogue.groups[i];
        const ExpectedGroup& expected = kExpected[i];
        SCOPED_TRACE(group_label(i, group));
        EXPECT_EQ(group.file, expected.file);
        std::vector<std::string> start;
        for (const StartDraw& draw : group.start) start.push_back(start_draw_text(draw));
        EXPECT_EQ(start, expected.start);

        std::map<std::string, FormatTotal> by_format;
        for (const TextureTarget& texture : group.textures) {
            // A format seen for the first time starts with a count and a byte total of 0.
            FormatTotal& total = by_format[std::string(texture_format_name(texture.format))];
            ++total.count;
            total.bytes += texture.size;
            EXPECT_EQ(texture.file, group.file);
        }
        // Together with the loop below this makes the two sets of formats equal. It has to come
        // first, because looking up a missing format there adds an empty entry and would change
        // the size.
        EXPECT_EQ(by_format.size(), expected.textures.size());
        for (const auto& [format, total] : expected.textures) {
            EXPECT_EQ(by_format[format].count, total.count) << format;
            EXPECT_EQ(by_format[format].bytes, total.bytes) << format;
        }
        std::map<std::string, std::size_t> by_kind;
        for (const RecordTarget& record : group.records) ++by_kind[std::string(record_kind_name(record.kind))];
        // Whole maps are compared, so a kind that is missing, extra or differently counted fails.
        // A kind with no records must be left out of the row, not listed with 0.
        EXPECT_EQ(by_kind, expected.records);

        if (expected.select_offset == 0) {
            EXPECT_FALSE(group.select_texture.has_value());
        } else if (!group.select_texture) {
            // A missing texture is recorded as a failure without reading the empty optional, and
            // the remaining checks of the group still run.
            ADD_FAILURE() << "no select texture";
        } else {
            // The select texture is a picture in the stage menu's file, not in the group's own, so
            // its file is checked apart from the textures above.
            EXPECT_EQ(group.select_texture->file, "MnSlMap.usd");
            EXPECT_EQ(group.select_texture->offset, expected.select_offset);
            EXPECT_EQ(group.select_texture->size, 512u);
            EXPECT_EQ(group.select_texture->format, TextureFormat::rgb565);
        }
        EXPECT_EQ(group.randomize_all, expected.randomize_all);
        textures += group.textures.size() + (group.select_texture ? 1 : 0);
        records += group.records.size();
    }
    // The groups' own textures come to 237, and the six select textures make it 243.
    EXPECT_EQ(textures, 243u);
    EXPECT_EQ(records, 1176u);
}

TEST(SampleColorCatalogue, HoldsEveryKnownOffsetInOrder) {
    const ColorCatalogue catalogue = written_catalogue();
    ASSERT_EQ(catalogue.groups.size(), std::size(kExpected));
    const auto& groups = catalogue.groups;

    // Two single offsets, then 28 textures of 512 bytes laid end to end, which makes the 30 that
    // the first row of the table expects.
    std::vector<std::uint32_t> title{80256, 89216};
    for (std::uint32_t k = 0; k < 28; ++k) title.push_back(195680 + 512 * k);
    std::vector<std::uint32_t> title_offsets;
    for (const TextureTarget& texture : groups[0].textures) title_offsets.push_back(texture.offset);
    EXPECT_EQ(title_offsets, title);
    // Checks the formula itself: 195680 + 512 * 27 = 209504.
    EXPECT_EQ(title.back(), 209504u);

    // Pairs of a group's position and its matrix offsets in listed order. Repeats are meant: 81440
    // stands twice in group 7 and 115360 twice in group 9.
    const std::pair<std::size_t, std::vector<std::uint32_t>> matrices[] = {
        {2, {764160}},
        {7, {81440, 81600, 81760, 81440, 81920, 81955}},
        {8, {78912, 79072, 79232, 79392, 79427}},
        {9, {115360, 115360, 116960, 117023, 117086}},
    };
    for (const auto& [group, offsets] : matrices) {
        SCOPED_TRACE(group_label(group, groups[group]));
        EXPECT_EQ(offsets_of(groups[group], RecordKind::matrix), offsets);
        for (const RecordTarget& record : groups[group].records) {
            if (record.kind == RecordKind::matrix) {
                // The dimension sets the length of each table entry, so a wrong one would make the
                // table cover other bytes. Only the matrix of group 2 has 3 here.
                EXPECT_EQ(record.dimension, group == 2 ? 3u : 2u);
            }
        }
    }
    EXPECT_EQ(offsets_of(groups[9], RecordKind::cf1_color),
              (std::vector<std::uint32_t>{750, 756, 804, 811, 1326, 1334}));

    struct Texture {
        TextureFormat format;
        std::uint32_t size;
        std::uint32_t offset;
    };
    // Listed by catalogue order, not by offset: the third lies before the first. The sizes agree
    // with the table's totals, 2048 + 512 = 2560 for CMPR and 30208 for the six RGB5A3 textures.
    const Texture effects[] = {{TextureFormat::cmpr, 2048, 77056},    {TextureFormat::cmpr, 512, 79104},
                               {TextureFormat::rgb5a3, 8192, 68864},  {TextureFormat::rgb5a3, 4096, 79616},
                               {TextureFormat::rgb5a3, 16384, 83712}, {TextureFormat::rgb5a3, 512, 65280},
                               {TextureFormat::rgb5a3, 512, 65792},   {TextureFormat::rgb5a3, 512, 66304}};
    // Equal counts are needed before the loop indexes both lists.
    ASSERT_EQ(groups[5].textures.size(), std::size(effects));
    for (std::size_t i = 0; i < std::size(effects); ++i) {
        EXPECT_EQ(groups[5].textures[i].format, effects[i].format) << i;
        EXPECT_EQ(groups[5].textures[i].size, effects[i].size) << i;
        EXPECT_EQ(groups[5].textures[i].offset, effects[i].offset) << i;
    }
}

TEST(SampleColorCatalogue, ListsTheRepeatedTargetsAsOftenAsTheRealOne) {
    const ColorCatalogue catalogue = written_catalogue();
    const auto count = [](const std::vector<std::uint32_t>& offsets, std::uint32_t offset) {
        return std::count(offsets.begin(), offsets.end(), offset);
    };
    const std::vector<std::uint32_t> menu = offsets_of(catalogue.groups[2], RecordKind::zero_seven);
    // Repeats are wanted, so the exact number is checked; a catalogue cleaned of doubles would
    // fail here.
    EXPECT_EQ(count(menu, 440624), 4);
    EXPECT_EQ(count(menu, 1065532), 2);
    EXPECT_EQ(count(menu, 1236128), 3);
    // Counts how often each offset is listed. Fourteen stand exactly twice and none more often, so
    // the 274 records of this kind name 260 distinct offsets.
    std::map<std::uint32_t, int> menu_pairs;
    for (const std::uint32_t offset : offsets_of(catalogue.groups[2], RecordKind::four_two_four_eight))
        ++menu_pairs[offset];
    EXPECT_EQ(std::count_if(menu_pairs.begin(), menu_pairs.end(), [](const auto& entry) { return entry.second == 2; }),
              14);
    EXPECT_EQ(std::count_if(menu_pairs.begin(), menu_pairs.end(), [](const auto& entry) { return entry.second > 2; }),
              0);
    EXPECT_EQ(count(offsets_of(catalogue.groups[10], RecordKind::four_two_four_eight), 121048), 2);

    const auto& stage = catalogue.groups[14].textures;
    // Offset, size and format have to agree together, so another texture that shares only one or
    // two of them is not counted as the repeat.
    EXPECT_EQ(std::count_if(stage.begin(), stage.end(),
                            [](const TextureTarget& t) {
                                return t.offset == 577312 && t.size == 8192 && t.format == TextureFormat::cmpr;
                            }),
              2);
    const auto& dream_land = catalogue.groups[16].textures;
    // One match is enough. The bounds with the odd test allow sizes 15, 17 and so on up to 31; in
    // a format of 2-byte texels such a size leaves a last byte that belongs to no whole texel.
    EXPECT_TRUE(std::any_of(dream_land.begin(), dream_land.end(), [](const TextureTarget& t) {
        return t.format != TextureFormat::rgba8 && t.size >= 14 && t.size <= 31 && t.size % 2 == 1;
    }));
}

}  // namespace
}  // namespace pebble
