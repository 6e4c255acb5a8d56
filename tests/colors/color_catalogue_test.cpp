// Reading and checking colour catalogues: what is accepted and how each fault is named.
#include <gtest/gtest.h>

#include <string>

#include "colors/color_catalogue.hpp"
#include "support/temp_folder.hpp"
#include "support/thrown_message.hpp"
#include "util/file_io.hpp"

namespace pebble {
namespace {

// The reader takes a path, so the text goes through a real file. Its name, colors.json, appears in
// the error messages and is what read_error searches for.
ColorCatalogue read_text(const std::string& text) {
    const test::TempFolder folder;
    write_whole_file(folder / "colors.json", Bytes(text.begin(), text.end()));
    return read_color_catalogue(folder / "colors.json");
}

// The message of reading `text`, the catalogue's temporary folder left out.
std::string read_error(const std::string& text) {
    std::string message = test::thrown_message([&] { read_text(text); });
    const std::size_t name = message.find("colors.json");
    // Cuts the folder that differs from run to run: "/tmp/x/colors.json: ..." becomes
    // "colors.json: ...". A message without the file name is returned whole, so a failed
    // comparison still shows it.
    return name == std::string::npos ? message : message.substr(name);
}

TEST(ColorCatalogue, ReadsEveryPartOfAGroup) {
    // The first group sets each part the test looks at; the second has only a file, to show that
    // such a group is accepted and what its default is.
    const ColorCatalogue catalogue = read_text(R"({"groups": [
        {"file": "A.dat", "start": ["method", "method 0", "offsets 75", "swap", "invert"],
         "textures": [{"offset": 64, "size": 32, "format": "RGB5A3"}],
         "select_texture": {"file": "B.usd", "offset": 128, "size": 512, "format": "RGB565"},
         "records": [{"kind": "Matrix", "offset": 8, "dimension": 2}, {"kind": "CF1Color", "offset": 0}],
         "randomize_all": true},
        {"file": "C.dat"}]})");
    ASSERT_EQ(catalogue.groups.size(), 2u);
    const ColorGroup& group = catalogue.groups[0];
    ASSERT_EQ(group.start.size(), 5u);
    // "method 0" is a kind of its own, not "method" with a number, whereas "offsets 75" is split
    // into a kind and a range.
    EXPECT_EQ(group.start[1].kind, StartDrawKind::method_zero);
    EXPECT_EQ(group.start[2].kind, StartDrawKind::offsets);
    EXPECT_EQ(group.start[2].range, 75);
    // Writes each draw as text and reads it again; only the kind is compared, not the range.
    for (const StartDraw& draw : group.start) EXPECT_EQ(read_start_draw(start_draw_text(draw)).kind, draw.kind);
    EXPECT_EQ(group.textures.at(0).format, TextureFormat::rgb5a3);
    // An entry in "textures" names no file and takes that of its group, while select_texture names
    // its own.
    EXPECT_EQ(group.textures.at(0).file, "A.dat");
    ASSERT_TRUE(group.select_texture);
    EXPECT_EQ(group.select_texture->file, "B.usd");
    EXPECT_EQ(group.records.at(0).dimension, 2u);
    EXPECT_EQ(group.records.at(1).dimension, 3u);  // the default, unused by CF1Color
    EXPECT_TRUE(group.randomize_all);
    EXPECT_FALSE(catalogue.groups[1].randomize_all);
}

TEST(ColorCatalogue, EachFaultIsNamedWithItsGroup) {
    // Groups are counted from 1, and the file name stands in brackets once it is known, so the
    // rows with a missing or non-text "file" have none. The rows for 256 and -1 sit just outside
    // the offset range on either side. Format names are case-sensitive, which is why "cmpr" is
    // unknown, and a dimension is refused on a record that is not a Matrix even when its value, 2,
    // would suit one.
    const struct {
        std::string json;
        std::string message;
    } cases[] = {
        {"[",
         "colors.json is not valid JSON at line 1, column 2: expected a value (a text in double quotes, a number, "
         "true, false, null, { or [), but found the end of the file"},
        {"{}", "colors.json: the catalogue has no \"groups\""},
        {R"({"groups": [{"start": []}]})", "colors.json: group 1 has no \"file\""},
        {R"({"groups": [{"file": 7}]})", "colors.json: group 1 file is not a text"},
        {R"({"groups": [{"file": "A", "start": ["methods"]}]})",
         "colors.json: group 1 (A): unknown start draw \"methods\" (known: method, method 0, offsets N, swap, invert)"},
        {R"({"groups": [{"file": "A", "start": ["offsets 256"]}]})",
         "colors.json: group 1 (A): start draw \"offsets 256\": the offset range must be from 0 to 255"},
        {R"({"groups": [{"file": "A", "start": ["offsets -1"]}]})",
         "colors.json: group 1 (A): start draw \"offsets -1\": the offset range must be from 0 to 255"},
        {R"({"groups": [{"file": "A"}, {"file": "B", "textures": [{"offset": 5, "size": 8, "format": "cmpr"}]}]})",
         "colors.json: group 2 (B): texture at 5 has unknown format \"cmpr\" (known: CMPR, RGB5A3, RGB565, RGBA8)"},
        {R"({"groups": [{"file": "A", "textures": [{"offset": -5, "size": 8, "format": "CMPR"}]}]})",
         "colors.json: group 1 (A): texture offset is not a whole number from 0 to 4294967295: -5"},
        {R"({"groups": [{"file": "A", "records": [{"kind": "Matrix", "offset": 9, "dimension": 4}]}]})",
         "colors.json: group 1 (A): record at 9 has dimension 4, not 2 or 3"},
        {R"({"groups": [{"file": "A", "records": [{"kind": "ZeroSeven", "offset": 9, "dimension": 2}]}]})",
         "colors.json: group 1 (A): record at 9 has a dimension but is not a Matrix"},
        {R"({"groups": [{"file": "A", "records": [{"kind": "Zero7", "offset": 9}]}]})",
         "colors.json: group 1 (A): record at 9 has unknown kind \"Zero7\" "
         "(known: CF1Color, CF2Color, ZeroSeven, FourTwoFourEight, Matrix)"},
        {R"({"groups": [{"file": "A", "randomize_all": 1}]})",
         "colors.json: group 1 (A): \"randomize_all\" is not true or false"},
    };
    for (const auto& c : cases) {
        // Shows the input when a row fails, since several messages differ only in a few words.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(read_error(c.json), c.message);
    }
}

// Reading a catalogue needs none of the files it names; this second step compares it with them.
// The test starts from files that just fit and then breaks one thing after another.
TEST(ColorCatalogue, TargetsAreCheckedAgainstTheirFiles) {
    // The ranges end exactly at the end of their files: the CMPR texture at 24 + 8 = 32 in A.dat,
    // and the RGB565 texture at 0 + 16 = 16 in B.usd. One byte less in either file is therefore a
    // fault.
    const ColorCatalogue catalogue = read_text(R"({"groups": [
        {"file": "A.dat", "textures": [{"offset": 24, "size": 8, "format": "CMPR"}],
         "select_texture": {"file": "B.usd", "offset": 0, "size": 16, "format": "RGB565"},
         "records": [{"kind": "FourTwoFourEight", "offset": 14}, {"kind": "Matrix", "offset": 20, "dimension": 2}]}]})");
    auto a = std::make_shared<Bytes>(32, 0);
    (*a)[22] = 2;  // the Matrix at 20: 2 entries of 4 bytes after its header end at 32
    auto b = std::make_shared<Bytes>(16, 0);
    // Captures a and b by reference, so the edits and resizes below reach the next check without a
    // new lookup. A null result stands for a file the image lacks.
    const auto files = [&](std::string_view name) -> SharedBytes {
        if (name == "A.dat") return a;
        if (name == "B.usd") return b;
        return nullptr;
    };
    EXPECT_NO_THROW(check_color_catalogue(catalogue, "colors.json", files));

    (*a)[22] = 3;
    // Three entries need 4 + 3 * 4 = 16 bytes, so the table would run from 20 to 36 in a file of
    // 32. The count is put back to 2 afterwards, so that the next fault is not hidden behind this
    // one.
    EXPECT_EQ(test::thrown_message([&] { check_color_catalogue(catalogue, "colors.json", files); }),
              "colors.json: group 1 (A.dat): A.dat: Matrix entry table of 3 entries at 20 (16 bytes) lies outside the "
              "file (32 bytes)");
    (*a)[22] = 2;
    b->resize(15);
    EXPECT_EQ(test::thrown_message([&] { check_color_catalogue(catalogue, "colors.json", files); }),
              "colors.json: group 1 (A.dat): B.usd: RGB565 texture at 0 (16 bytes) lies outside the file (15 bytes)");
    a->resize(31);
    // With 31 bytes the Matrix no longer fits either, and B.usd is still one byte short, yet the
    // message names the group's texture: one fault is reported, and the textures come before the
    // other targets.
    EXPECT_EQ(test::thrown_message([&] { check_color_catalogue(catalogue, "colors.json", files); }),
              "colors.json: group 1 (A.dat): A.dat: CMPR texture at 24 (8 bytes) lies outside the file (31 bytes)");
    // A lookup that finds nothing: the group's own file is reported as missing, before B.usd is
    // mentioned.
    const auto none = [](std::string_view) -> SharedBytes { return nullptr; };
    EXPECT_EQ(test::thrown_message([&] { check_color_catalogue(catalogue, "colors.json", none); }),
              "colors.json: group 1 (A.dat): the image has no file A.dat");
}

}  // namespace
}  // namespace pebble
