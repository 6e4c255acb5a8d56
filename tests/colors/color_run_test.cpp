// The colour step of whole runs on the sample: what changes, where, and from which draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "colors/color_catalogue.hpp"
#include "colors/color_mod.hpp"
#include "colors/color_state.hpp"
#include "colors/matrix.hpp"
#include "colors/texture_picture.hpp"
#include "disc/disc_image.hpp"
#include "run/data_files.hpp"
#include "run/file_table_reader.hpp"
#include "run/sample_run.hpp"
#include "support/program_paths.hpp"

namespace pebble::test {
namespace {

// A half-open stretch of one file: begin is its first byte and end the first byte past it. Both
// are 64-bit, so an offset plus a size is added without wrapping at 32 bits.
struct Range {
    std::uint64_t begin;
    std::uint64_t end;
};

// Kinds with a fixed length answer at once. For the others the length depends on the table stored
// in the file, so the file's bytes must be the source bytes and the record's dimension must be
// passed along.
std::size_t record_length(const RecordTarget& record, const std::string& file) {
    if (const auto length = fixed_record_length(record.kind)) return *length;
    return Matrix::table_length(Bytes(file.begin(), file.end()), record.offset, record.dimension);
}

// Every file the catalogue recolours, with its source bytes as the colour step finds them: the
// kit's file for the ones installed before it, the source image's otherwise.
std::map<std::string, std::string> source_files(const SampleRun& sample, const ColorCatalogue& catalogue) {
    const std::string image = sample.read("melee.iso");
    const FileTable table = read_file_table(image);
    std::map<std::string, std::string> files;
    // Groups can share a file, and a select texture often lies in a file that is also a group of
    // its own, so a name already loaded is left alone.
    const auto add = [&](const std::string& name) {
        if (files.count(name)) return;
        std::string bytes = file_bytes(image, table.file(name));
        // The kit's file overrides the image's copy, because the colour step works on the replaced
        // file. Comparing with the image's copy would count the replacement itself as a colour
        // change.
        for (const Replacement& replacement : kReplacements)
            if (replacement.image_file == name) bytes = sample.read(std::string(replacement.with.path));
        files[name] = bytes;
    };
    // Select textures live outside their group's file, so their files are added too; without them
    // the later lookup of ranges and sources by name would not cover the same files.
    for (const ColorGroup& group : catalogue.groups) {
        add(group.file);
        if (group.select_texture) add(group.select_texture->file);
    }
    return files;
}

// The byte ranges of each file that the catalogue names.
std::map<std::string, std::vector<Range>> target_ranges(const ColorCatalogue& catalogue,
                                                        const std::map<std::string, std::string>& sources) {
    // Ranges are neither merged nor sorted, and a target listed twice gives two equal ranges. That
    // does not matter to a membership test or to a comparison that uses the same list on both
    // sides.
    std::map<std::string, std::vector<Range>> ranges;
    for (const ColorGroup& group : catalogue.groups) {
        for (const TextureTarget& texture : group.textures)
            ranges[texture.file].push_back({texture.offset, std::uint64_t{texture.offset} + texture.size});
        if (const auto& select = group.select_texture)
            ranges[select->file].push_back({select->offset, std::uint64_t{select->offset} + select->size});
        // Records carry no file name of their own and belong to the group's file. The lookup
        // throws if that file is not among the sources.
        for (const RecordTarget& record : group.records)
            ranges[group.file].push_back(
                {record.offset, record.offset + record_length(record, sources.at(group.file))});
    }
    return ranges;
}

// For a range of 8 to 12, bytes 8 and 11 are inside and byte 12 is not.
bool inside(const std::vector<Range>& ranges, std::uint64_t at) {
    for (const Range& range : ranges)
        if (range.begin <= at && at < range.end) return true;
    return false;
}

// The bytes of every target of every file, in catalogue order.
std::string target_bytes(const std::string& image, const std::map<std::string, std::vector<Range>>& ranges) {
    // The table is read from the image at hand, so two images can be compared even if they place a
    // file differently. The map walks the files by name, and the ranges of one file follow the
    // catalogue's order.
    const FileTable table = read_file_table(image);
    std::string all;
    for (const auto& [name, list] : ranges) {
        const std::string file = file_bytes(image, table.file(name));
        for (const Range& range : list) all += file.substr(range.begin, range.end - range.begin);
    }
    return all;
}

TEST(ColorRun, EveryTargetFileChangesOnlyInsideItsTargets) {
    const SampleRun sample;
    ASSERT_EQ(sample.cli({"melee.iso", "out.iso", "colours", ""}).exit_code, 0);
    // The output is unpacked by a separate tool, so this check does not rest on the program's own
    // reading of the image it wrote.
    const ProgramResult wit = sample.run({"wit", "extract", "-q", "--pmode", "none", "out.iso", "extracted"});
    ASSERT_EQ(wit.exit_code, 0) << wit;

    const ColorCatalogue catalogue = read_color_catalogue(sample / "Data/colors.json");
    const auto sources = source_files(sample, catalogue);
    const auto ranges = target_ranges(catalogue, sources);
    // The sample has twenty groups with a file each, and the select textures lie in one of those
    // same files, so they add no further name.
    ASSERT_EQ(sources.size(), 20u);
    for (const auto& [name, before] : sources) {
        SCOPED_TRACE(name);
        const std::string after = sample.read("extracted/files/" + name);
        // The loop below uses one index for both strings, so unequal sizes have to stop the test
        // first.
        ASSERT_EQ(after.size(), before.size());
        std::size_t changed = 0;
        for (std::size_t at = 0; at < after.size(); ++at) {
            if (after[at] == before[at]) continue;
            ++changed;
            // A stray byte ends the whole test at once, which keeps a badly misplaced write from
            // printing a failure for each byte.
            ASSERT_TRUE(inside(ranges.at(name), at)) << "byte " << at << " changed outside every target";
        }
        // A run that recoloured nothing would pass the check on stray bytes, so at least one byte
        // of each file has to differ.
        EXPECT_GT(changed, 0u);
    }
}

TEST(ColorRun, TheSeedAloneDecidesTheColours) {
    const SampleRun sample;
    const std::string commands = "/random_hitboxes/ /random_throws/ /random_attributes/ /random_global/";
    // The first two runs share the seed and differ in their commands; the third has another seed.
    // As commands alone must leave the targets equal, a difference in the third run comes from its
    // seed.
    for (const auto& [image, seed, command] :
         {std::tuple{"plain.iso", "pebble", std::string()}, std::tuple{"commands.iso", "pebble", commands},
          std::tuple{"other.iso", "storm", commands}}) {
        const ProgramResult run = sample.cli({"melee.iso", image, seed, command});
        ASSERT_EQ(run.exit_code, 0) << run;
    }
    const ColorCatalogue catalogue = read_color_catalogue(sample / "Data/colors.json");
    const auto ranges = target_ranges(catalogue, source_files(sample, catalogue));
    const std::string plain = target_bytes(sample.read("plain.iso"), ranges);
    // Comparing inside EXPECT_TRUE keeps a failure short, where EXPECT_EQ would try to print both
    // long byte strings.
    EXPECT_TRUE(plain == target_bytes(sample.read("commands.iso"), ranges));
    EXPECT_FALSE(plain == target_bytes(sample.read("other.iso"), ranges));
}

std::size_t transparent_pixels(std::span<const std::uint8_t> texture) {
    const TexturePicture picture = decode_texture_picture(texture, TextureFormat::cmpr);
    std::size_t count = 0;
    // The picture holds four bytes per pixel with alpha last, so the alphas are at 3, 7, 11 and so
    // on. Only an alpha of exactly 0 counts.
    for (std::size_t at = 3; at < picture.rgba.size(); at += 4) count += picture.rgba[at] == 0;
    return count;
}

// Recolouring changes colours, never which pixels show: each CMPR block keeps its mode, so every
// CMPR texture of the sample keeps its transparent pixels, one for one, whatever the seed.
TEST(ColorRun, CmprTexturesKeepTheirModesAndTransparentPixels) {
    const SampleRun sample;
    const ColorCatalogue catalogue = read_color_catalogue(sample / "Data/colors.json");
    std::vector<TextureTarget> textures;
    for (const ColorGroup& group : catalogue.groups) {
        for (const TextureTarget& texture : group.textures)
            if (texture.format == TextureFormat::cmpr) textures.push_back(texture);
        if (group.select_texture && group.select_texture->format == TextureFormat::cmpr)
            textures.push_back(*group.select_texture);
    }
    // Guards against a loop over too few textures, which would pass while proving little.
    ASSERT_GT(textures.size(), 100u);
    std::size_t three_colour_blocks = 0;
    for (int seed = 0; seed < 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Each seed starts from a fresh disc with the kit's files put in; otherwise the colours of
        // the last seed would become the starting point of the next.
        DiscImage disc(sample / "melee.iso", [](const std::string&) {});
        for (const Replacement& replacement : kReplacements)
            disc.replace_file(replacement.image_file, sample / std::string(replacement.with.path));
        // These are copies of the bytes, taken after the replacements and before the colour step,
        // so changes to the disc's data cannot reach them.
        std::vector<Bytes> before;
        for (const TextureTarget& texture : textures) {
            const SharedBytes file = disc.required_file_data(texture.file);
            before.emplace_back(file->begin() + texture.offset, file->begin() + texture.offset + texture.size);
        }
        Random random;
        random.seed(std::to_string(seed));
        ColorState state;
        // The wildness comes from the seed's first draw, so the seeds cover different values.
        // Seeding again afterwards makes the colour step start at the beginning of the stream
        // instead of one draw in.
        state.wildness = random.integer_inclusive(0, 100);
        random.seed(std::to_string(seed));
        color_mod(catalogue, disc, {state, random});
        for (std::size_t i = 0; i < textures.size(); ++i) {
            const TextureTarget& texture = textures[i];
            SCOPED_TRACE(texture.file + " at " + std::to_string(texture.offset));
            const SharedBytes file = disc.required_file_data(texture.file);
            const Bytes after(file->begin() + texture.offset, file->begin() + texture.offset + texture.size);
            EXPECT_EQ(transparent_pixels(after), transparent_pixels(before[i]));
            // A CMPR block is 8 bytes: two big-endian 16-bit colours, then 4 bytes of pixel
            // indexes. The bound skips an incomplete block at the end.
            for (std::size_t block = 0; block + 8 <= after.size(); block += 8) {
                // The order of the two colours selects the mode: the first above the second gives
                // four colours, otherwise three plus transparent. Equal colours such as 0x4208 and
                // 0x4208 therefore count as three-colour.
                const bool three_colour = read_be16(before[i], block) <= read_be16(before[i], block + 2);
                three_colour_blocks += three_colour;
                ASSERT_EQ(read_be16(after, block) <= read_be16(after, block + 2), three_colour) << "block at " << block;
            }
        }
    }
    // Transparency exists only in three-colour blocks, so without one of them the checks above
    // would say nothing about it.
    EXPECT_GT(three_colour_blocks, 0u);
}

TEST(ColorRun, PicturesShowEachFormatBeforeAndAfter) {
    const SampleRun sample;
    ASSERT_EQ(sample.cli({"melee.iso", "out.iso", "pictures", ""}).exit_code, 0);
    const ProgramResult preview = sample.run({kTexturePreviewPath, "melee.iso", "out.iso", "pictures"});
    ASSERT_EQ(preview.exit_code, 0) << preview;
    const std::string signature = "\x89PNG\r\n\x1a\n";
    // One texture for each of the three formats the preview writes, so each decoder is run on both
    // images.
    for (const char* texture : {"GrNLa-64-CMPR", "GrNBa-166208-RGB5A3", "GrOp-25920-RGBA8"}) {
        SCOPED_TRACE(texture);
        const std::string before = sample.read(std::string("pictures/") + texture + "-source.png");
        const std::string after = sample.read(std::string("pictures/") + texture + "-output.png");
        // A file shorter than 8 bytes gives a shorter piece and fails the comparison instead of
        // throwing.
        EXPECT_EQ(before.substr(0, 8), signature);
        EXPECT_EQ(after.substr(0, 8), signature);
        EXPECT_NE(before, after);
    }
    const ProgramResult missing = sample.run({kTexturePreviewPath, "melee.iso", "missing.iso", "pictures"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.err, "error: cannot open the output image missing.iso: No such file or directory\n");
}

// Started elsewhere, the preview finds the program's folder as a run does; with a kit made from
// the player's disc it says why there is nothing to show, and writes nothing.
TEST(ColorRun, PicturesFromElsewhereAndOfAMadeKitSayWhatTheyDo) {
    const TempFolder root;
    const std::filesystem::path home = root / "xdg/Pebblestorm";
    sample::write_working_folder(home, sample::SampleOptions{});
    std::filesystem::create_directory(root / "elsewhere");
    // The variable is set through env for the child process alone, so the environment of the test
    // program and of later tests stays as it was.
    const auto in_elsewhere = [&](const std::vector<std::string>& arguments) {
        std::vector<std::string> command{"env", "XDG_DATA_HOME=" + (root / "xdg").string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return run_program(command, root / "elsewhere");
    };
    // Relative paths count from the elsewhere folder: the input is reached through the parent,
    // while the output image lands in elsewhere itself.
    ASSERT_EQ(in_elsewhere({kCliPath, "../xdg/Pebblestorm/melee.iso", "out.iso", "s", ""}).exit_code, 0);
    const ProgramResult shown =
        in_elsewhere({kTexturePreviewPath, "../xdg/Pebblestorm/melee.iso", "out.iso", "pictures"});
    ASSERT_EQ(shown.exit_code, 0) << shown;
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "elsewhere/pictures/GrNLa-64-CMPR-output.png"));

    // What a kit made from the player's disc holds: a catalogue without groups.
    std::filesystem::remove_all(root / "elsewhere/pictures");
    // The stream is a temporary, destroyed at the end of this statement. The new catalogue is
    // therefore flushed and closed before the preview reads it.
    std::ofstream(home / "Data/colors.json") << R"({"groups": []})";
    const ProgramResult none =
        in_elsewhere({kTexturePreviewPath, "../xdg/Pebblestorm/melee.iso", "out.iso", "pictures"});
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_EQ(none.err,
              "error: the colour catalogue Data/colors.json names no CMPR, RGB5A3 or RGBA8 texture, so there is no "
              "picture to write (a game kit made from your disc has no colour targets: its runs recolour nothing)\n");
    // The folder was removed above, so its absence shows that the preview failed before creating
    // it.
    EXPECT_FALSE(std::filesystem::exists(root / "elsewhere/pictures"));
}

}  // namespace
}  // namespace pebble::test
