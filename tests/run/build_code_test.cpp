/*
 * Runs the program with and without a build code and checks what each run leaves on disk. With a
 * code, the image and a patch are written under fixed names, and applying the patch to the clean
 * image must give back the written image. The images are also unpacked to compare their intro
 * movies with the source's and with the blank one. The helpers work on paths inside one sample
 * folder, so a later step relies on the files that earlier steps left there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run/sample_run.hpp"

namespace pebble::test {
namespace {

constexpr const char* kMovies[] = {"MvHowto.mth", "MvOmake15.mth"};

// The image's files as wit extracts them into `folder`.
void extract(const SampleRun& sample, const std::string& image, const std::string& folder) {
    // The tests look for the movies in files directly below the given folder, so the extraction
    // must not add a partition folder in between.
    const ProgramResult wit = sample.run({"wit", "extract", "-q", "--pmode", "none", image, folder});
    ASSERT_EQ(wit.exit_code, 0) << wit;
}

// The patch turns the clean image into exactly the written one.
void expect_patch_restores(const SampleRun& sample, const std::string& patch) {
    // The first test calls this twice, and xdelta3 does not overwrite an existing output unless
    // forced.
    std::filesystem::remove(sample / "restored.iso");
    const ProgramResult xdelta = sample.run({"xdelta3", "-d", "-s", "melee.iso", patch, "restored.iso"});
    ASSERT_EQ(xdelta.exit_code, 0) << xdelta;
    const std::string restored = sample.read("restored.iso");
    const std::string output = sample.read("output.iso");
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole images; only the first
    // difference is shown.
    EXPECT_TRUE(restored == output) << first_difference(restored, output);
}

TEST(BuildCode, WritesOutputIsoKeepsTheMoviesAndMakesARestoringPatch) {
    const SampleRun sample;
    const ProgramResult run = sample.cli({"melee.iso", "ignored.iso", "abc", "", "CODE"});
    ASSERT_EQ(run.exit_code, 0) << run;
    EXPECT_EQ(run.out,
              "warning: with a build code the image goes to output.iso, not ignored.iso\nWrote output.iso (" +
                  byte_count(sample / "output.iso") + ")\nWrote seeds/CODE.xdelta (" +
                  byte_count(sample / "seeds/CODE.xdelta") +
                  "), which turns the clean image melee.iso into output.iso\nSeed hash: " + printed_seed_hash(run) +
                  "\nFlagset: none (a build-code image keeps the intro movies, which a flagset run blanks); "
                  "share the commands and seed instead: /seed abc/ with the build code CODE\n");
    EXPECT_FALSE(std::filesystem::exists(sample / "ignored.iso"));
    EXPECT_TRUE(std::filesystem::is_regular_file(sample / "seeds/CODE.xdelta"));
    expect_patch_restores(sample, "seeds/CODE.xdelta");
    // Made before the image took its place, the patch is still the one of "output.iso" itself
    // (the tool records the name of the image it reads).
    const ProgramResult direct =
        sample.run({"xdelta3", "-S", "-e", "-B 1430679552", "-s", "melee.iso", "output.iso", "direct.xdelta"});
    // The byte comparison below depends on the encoder options as well as on the images, so this
    // command has to stay in step with the one the run uses.
    ASSERT_EQ(direct.exit_code, 0) << direct;
    EXPECT_TRUE(sample.read("direct.xdelta") == sample.read("seeds/CODE.xdelta"));

    extract(sample, "melee.iso", "source");
    extract(sample, "output.iso", "output");
    for (const char* movie : kMovies) {
        SCOPED_TRACE(movie);
        const std::filesystem::path file = std::filesystem::path("files") / movie;
        EXPECT_EQ(sample.read("output" / file), sample.read("source" / file));
        // Guards the check above: if the sample's own movies were already the blank one, a blanked
        // image would equal its source too.
        EXPECT_NE(sample.read("output" / file), sample.read("Data/blank.mth"));
    }

    // A second run under the same code replaces both the image and the old patch.
    const std::string first_output = sample.read("output.iso");
    // The seed changes from abc to abd so that the new image must differ. An old patch left in
    // place would then restore the first image and fail the last check.
    ASSERT_EQ(sample.cli({"melee.iso", "ignored.iso", "abd", "", "CODE"}).exit_code, 0);
    EXPECT_FALSE(sample.read("output.iso") == first_output);
    expect_patch_restores(sample, "seeds/CODE.xdelta");
}

TEST(BuildCode, WithoutOneTheMoviesAreBlankedAndNoPatchIsMade) {
    const SampleRun sample;
    ASSERT_EQ(sample.cli({"melee.iso", "out.iso", "abc", ""}).exit_code, 0);
    EXPECT_FALSE(std::filesystem::exists(sample / "output.iso"));
    EXPECT_FALSE(std::filesystem::exists(sample / "seeds"));
    extract(sample, "out.iso", "output");
    for (const char* movie : kMovies) {
        SCOPED_TRACE(movie);
        // The movie must equal the blank file byte for byte, length included, so it is replaced
        // outright rather than overwritten within its old size.
        EXPECT_EQ(sample.read(std::filesystem::path("output/files") / movie), sample.read("Data/blank.mth"));
    }
}

}  // namespace
}  // namespace pebble::test
