// A player with nothing but their own disc: the game kit made from it, and runs with that kit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "disc/banner.hpp"
#include "run/folder_snapshot.hpp"
#include "run/game_kit.hpp"
#include "run/make_kit.hpp"
#include "run/refusal.hpp"
#include "run/sample_run.hpp"
#include "support/dolphin_tool.hpp"
#include "support/in_folder.hpp"
#include "util/bytes.hpp"
#include "util/file_io.hpp"
#include "util/version.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

// The reason clause without its surroundings: a refused run puts the command before it, and
// --explain puts "refused: " before it and a line break after. That is why it starts in lower case
// and has no newline of its own.
const std::string kNoAnimation =
    "this game kit was made from your disc; its executable does not play animation speed changes";
// Both runs of the comparison test get this command string. It has no animation command, because a
// made kit refuses those and the run would end before writing an image.
const std::string kStandard =
    "/random_hitboxes/ /random_throws/ /random_attributes/ /random_sfx/ |shuffle_hitboxes_balanced 25|";
// Ends in a newline because the tests join it to the "Wrote ..." lines and compare the text as
// printed. A making that writes nothing still prints it.
const std::string kLacksAnimation =
    "The game kit lacks frame-speed events: its executable does not play animation speed changes\n";
// Printed when the making has put its own Data/colors.json in place. With a catalogue of the
// player's already there the line is absent, even if that catalogue has no groups.
const std::string kLacksColours = "The game kit lacks colour targets: it has no colour targets, so no colours change\n";

// Options for a sample that has the disc image but no kit files. Tests that need the full kit
// construct SampleRun without arguments instead.
sample::SampleOptions without_kit() {
    sample::SampleOptions options;
    options.kit = false;
    return options;
}

// The exit code is handed back unchecked, so a test that goes on to use the kit must assert on it
// first, and a refusal can be examined just as well.
ProgramResult make_kit(const SampleRun& sample, const std::string& source = "melee.iso") {
    return sample.cli({"--make-kit", source});
}

// Makes the parent folders first, so a kit file can be planted where its folder does not exist
// yet. The bytes are written as given with no newline added: an empty text gives the zero-length
// file that the empty kit file case needs.
void write_text(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    write_whole_file(path, Bytes(text.begin(), text.end()));
}

// The kit a player could put together by hand: the image's own files as wit extracts them, and a
// catalogue without groups. No description: it counts as a full kit.
void write_hand_made_kit(const SampleRun& sample) {
    // Prefix mode none puts sys/ and files/ directly under extracted, which is where the copies
    // below look for them.
    const ProgramResult extract = sample.run({"wit", "extract", "-q", "--pmode", "none", "melee.iso", "extracted"});
    // A failed ASSERT returns from this helper, not from the calling test, which would go on with
    // an incomplete kit and fail again at its run.
    ASSERT_EQ(extract.exit_code, 0) << extract;
    // Each pair goes from the extracted path to the place in the kit. The bytes stay the same,
    // though the new names speak of patched and replacement files.
    const std::pair<std::string, std::string> copies[] = {
        {"extracted/sys/main.dol", "Data/patched.dol"},
        {"extracted/files/GmTtAll.usd", "Textures/Title Screen/GmTtAll-pebble.usd"},
        {"extracted/files/MnSlChr.usd", "Textures/CSS/MnSlChr-rando.usd"},
        {"extracted/files/GrPs.usd", "Data/GrPs-patched.usd"},
    };
    for (const auto& [from, to] : copies) {
        // copy_file without options fails when the target exists, so this helper needs a sample
        // that does not have these kit files yet.
        fs::create_directories((sample / to).parent_path());
        fs::copy_file(sample / from, sample / to);
    }
    fs::remove_all(sample / "extracted");
    write_text(sample / "Data/colors.json", R"({"groups": []})");
}

// The two kits differ in Data/kit.json, which the hand-made one does not have. Equal output images
// therefore show that the description leaves no trace in the image, and that the making takes the
// same bytes from the disc as wit does.
TEST(GameKit, MadeFromTheDiscRunsAsTheSameFilesPutTogetherByHand) {
    const SampleRun made(without_kit());
    const ProgramResult making = make_kit(made);
    ASSERT_EQ(making.exit_code, 0) << making;
    // The whole output is compared, so the order counts too: the kit files, the description last,
    // then one line for each thing the kit lacks, in the order of the "lacks" list.
    EXPECT_EQ(making.out,
              "Wrote Data/patched.dol\nWrote Textures/Title Screen/GmTtAll-pebble.usd\n"
              "Wrote Textures/CSS/MnSlChr-rando.usd\nWrote Data/GrPs-patched.usd\nWrote Data/colors.json\n"
              "Wrote Data/kit.json\n" +
                  kLacksAnimation + kLacksColours);
    const std::string image = made.read("melee.iso");
    // 0x440 bytes are enough for the two big-endian words read below: the executable's offset at
    // 0x420 and the file table's at 0x424.
    const Bytes header(image.begin(), image.begin() + 0x440);
    const std::uint32_t dol_at = read_be32(header, 0x420);
    // The length is the distance between the two offsets. With an executable at 0x1E800 and a file
    // table at 0x456E00 it would be 0x438600 bytes, including whatever lies between the
    // executable's last section and the table.
    EXPECT_TRUE(made.read("Data/patched.dol") == image.substr(dol_at, read_be32(header, 0x424) - dol_at))
        << "the executable is the image's whole executable region";
    // Parsing first makes spacing and line breaks irrelevant, but ordered_json keeps the order of
    // keys and compares it, so the description must list them in this order.
    EXPECT_EQ(nlohmann::ordered_json::parse(made.read("Data/kit.json")),
              nlohmann::ordered_json::parse(R"({"made from": "your disc", "game id": "GALE01", "revision": 2,
                                                "lacks": ["frame-speed events", "colour targets"]})"));

    const SampleRun by_hand(without_kit());
    write_hand_made_kit(by_hand);
    // Seed and commands are the same for both, since either would change the output. Each sample
    // has a folder of its own, so the two out.iso files do not collide.
    for (const SampleRun* sample : {&made, &by_hand}) {
        const ProgramResult run = sample->cli({"melee.iso", "out.iso", "kit", kStandard});
        ASSERT_EQ(run.exit_code, 0) << run;
    }
    const std::string ours = made.read("out.iso");
    const std::string theirs = by_hand.read("out.iso");
    // EXPECT_TRUE on the comparison keeps a failure from printing two whole disc images;
    // first_difference supplies the message instead.
    EXPECT_TRUE(ours == theirs) << first_difference(ours, theirs);

    // Skipping leaves the test at this point, so the check that needs the tool comes last. A
    // comparison that failed above still counts as a failure.
    if (!dolphin_tool()) GTEST_SKIP() << "dolphin-tool is not installed; the image was not verified";
    const DolphinVerdict verdict = dolphin_verify(made / "out.iso", made.folder());
    EXPECT_EQ(verdict.run.exit_code, 0) << verdict;
    // Notes about an unusual size are tolerated; any other problem Dolphin reports fails the test
    // with its severity and summary.
    for (const DolphinProblem& problem : verdict.problems) {
        EXPECT_TRUE(is_unusual_size_note(problem)) << problem.severity << ": " << problem.summary;
    }
}

TEST(GameKit, MakingKeepsEveryFileThatIsThereAndAgainWritesNothing) {
    const SampleRun sample(without_kit());
    // The space after the closing brace marks these bytes as the player's own: a file written anew
    // from the same JSON without it would fail the comparison below.
    const std::string own_catalogue = R"({"groups": []} )";
    write_text(sample / "Data/colors.json", own_catalogue);

    const ProgramResult first = make_kit(sample);
    ASSERT_EQ(first.exit_code, 0) << first;
    EXPECT_EQ(sample.read("Data/colors.json"), own_catalogue);
    EXPECT_EQ(first.out.find("Wrote Data/colors.json"), std::string::npos) << first.out;
    // The description follows the stage directly, with no line for the catalogue between them, and
    // the output ends without a line about missing colours.
    EXPECT_TRUE(first.out.ends_with("Wrote Data/GrPs-patched.usd\nWrote Data/kit.json\n" + kLacksAnimation))
        << first.out;

    // Taken after the first making, so any difference found later comes from the second one.
    const FolderSnapshot before = snapshot(sample.folder());
    const ProgramResult second = make_kit(sample);
    ASSERT_EQ(second.exit_code, 0) << second;
    EXPECT_EQ(second.out, "Every file of the game kit is there; nothing was written\n" + kLacksAnimation);
    expect_unchanged(before, snapshot(sample.folder()));
}

// One row of the table below. The rows are brace-initialized in this member order, and
// needs_dolphin stands last with a default so that most of them can leave it out.
struct RefusedMaking {
    std::string name;
    std::string source;
    std::function<void(const SampleRun&)> prepare;
    std::string message;
    bool needs_dolphin = false;
};

// Overwrites text.size() bytes from offset at and leaves the image's length alone, so the text
// must fit inside it. "GALP01" at 0 replaces the game id, where GALE01 differs in the fourth
// letter alone. The randomized case adds a zero byte to its title, so that the title ends before
// any remains of the old one.
void changed_copy(const SampleRun& sample, const std::string& to, std::size_t at, const std::string& text) {
    write_bad_source(sample, [&](Bytes& image) {
        std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(at));
    });
    // write_bad_source leaves its result under the fixed name bad.iso. The rename gives it the
    // name the refusal is expected to quote.
    fs::rename(sample / "bad.iso", sample / to);
}

// The advice that ends the refusal of another release of the game. It is kept apart from the part
// that names the image and its game id.
const std::string kChooseClean =
    "choose your clean image of Super Smash Bros. Melee version 1.02 for North America (NTSC, game id GALE01, "
    "revision 2), the one image every patch of this program is made for";

// The first four rows spoil the source image; the others leave melee.iso alone and put something
// unusable where a kit file or its folder belongs. Links are refused for being links, whether they
// lead to a device or nowhere, so their targets do not matter to the message.
TEST(GameKit, RefusedMakingWritesNothing) {
    const RefusedMaking cases[] = {
        {"European release", "pal.iso", [](const SampleRun& s) { changed_copy(s, "pal.iso", 0, "GALP01"); },
         "the source image pal.iso is the European (PAL) release of Super Smash Bros. Melee (game id GALP01): " +
             kChooseClean},
        {"RVZ image", "melee.rvz",
         [](const SampleRun& s) {
             // Converting the sample's own image keeps the game the accepted one, so the format is
             // what the refusal has to be about.
             const ProgramResult convert = dolphin_convert("rvz", s / "melee.iso", s / "melee.rvz", s.folder());
             ASSERT_EQ(convert.exit_code, 0) << convert;
         },
         "the source image melee.rvz is an image in the RVZ (compressed) format: convert it to a plain .iso first, for "
         "example with Dolphin's tool: dolphin-tool convert -f iso -i melee.rvz -o melee.iso",
         true},
        {"NKit image", "melee.nkit.iso", [](const SampleRun& s) { changed_copy(s, "melee.nkit.iso", 0x200, "NKIT"); },
         "the source image melee.nkit.iso is an image in the NKit (trimmed) format: convert it to a plain .iso first, "
         "with the program that made it (Dolphin's converter keeps an NKit image trimmed)"},
        {"randomized image", "ours.iso",
         [](const SampleRun& s) { changed_copy(s, "ours.iso", 0x20, std::string(kGameTitle) + '\0'); },
         "the source image ours.iso is an image this program wrote (its game title reads \"Pebblestorm v" PEBBLE_VERSION
         " by "
         "Quenwick\"): use your clean image, not a randomized one"},
        {"kit file that is a folder", "melee.iso",
         [](const SampleRun& s) { fs::create_directories(s / "Data/patched.dol"); },
         "the kit file Data/patched.dol is a folder, not a regular file"},
        {"kit file that is a FIFO", "melee.iso",
         [](const SampleRun& s) {
             // mkfifo does not make parent folders, and a sample without a kit need not have this
             // one.
             fs::create_directories(s / "Textures/CSS");
             // Nothing ever writes to this FIFO, so a making that opened it for reading would hang
             // here instead of giving the refusal.
             ASSERT_EQ(::mkfifo((s / "Textures/CSS/MnSlChr-rando.usd").c_str(), 0644), 0);
         },
         "the kit file Textures/CSS/MnSlChr-rando.usd is a FIFO, not a regular file"},
        {"empty kit file", "melee.iso", [](const SampleRun& s) { write_text(s / "Data/GrPs-patched.usd", ""); },
         "the kit file Data/GrPs-patched.usd is empty; move it away and make the kit again"},
        {"kit file that is a link to a device", "melee.iso",
         [](const SampleRun& s) { fs::create_symlink("/dev/zero", s / "Data/colors.json"); },
         "the kit file Data/colors.json is a symbolic link, not a regular file"},
        {"kit file that is a link to nowhere", "melee.iso",
         [](const SampleRun& s) { fs::create_symlink("nowhere.dol", s / "Data/patched.dol"); },
         "the kit file Data/patched.dol is a symbolic link, not a regular file"},
        // Two files are written beside their places before the third cannot be: both go again.
        {"kit folder that is a file", "melee.iso", [](const SampleRun& s) { write_text(s / "Textures", "a file"); },
         "cannot make the folder Textures for the game kit: something that is not a folder is there"},
    };
    for (const RefusedMaking& refused : cases) {
        SCOPED_TRACE(refused.name);
        // Passes over this one row. GTEST_SKIP would leave the whole test and drop the rows after
        // it.
        if (refused.needs_dolphin && !dolphin_tool()) continue;
        // Every row gets a new sample, so what one case planted cannot cause the refusal of the
        // next.
        const SampleRun sample(without_kit());
        refused.prepare(sample);
        expect_refused(sample, {"--make-kit", refused.source}, refused.message);
    }
}

TEST(GameKit, RunWithoutAKitListsEveryMissingFileBeforeWriting) {
    const SampleRun sample(without_kit());
    expect_refused(sample, run_on("melee.iso", "out.iso"),
                   "missing game kit files:\n"
                   "  Data/patched.dol (the patched game executable)\n"
                   "  Textures/Title Screen/GmTtAll-pebble.usd (the replacement title screen)\n"
                   "  Textures/CSS/MnSlChr-rando.usd (the replacement character-select screen)\n"
                   "  Data/GrPs-patched.usd (the replacement stage)\n"
                   "  Data/colors.json (the colour targets of the recoloured files)\n"
                   "make them from your disc: pebblestorm --make-kit SOURCE");
}

TEST(GameKit, MadeKitRefusesAnimationSpeedsAndAFullKitRunsThem) {
    const SampleRun made(without_kit());
    ASSERT_EQ(make_kit(made).exit_code, 0);
    // A made kit can run the first command, so the refusal has to name the second, and the
    // explanation has to number it 2.
    const std::string animation = "|hitbox_damage 5| |animation_normal 1.2|";
    expect_refused(made, {"melee.iso", "out.iso", "s", animation}, "command |animation_normal 1.2|: " + kNoAnimation);
    const ProgramResult explained = made.cli({"--explain", animation});
    EXPECT_EQ(explained.exit_code, 1) << explained;
    EXPECT_NE(explained.out.find("2. |animation_normal 1.2|\n"), std::string::npos) << explained.out;
    // The refused command is the last one, so its reason must also be the last thing printed.
    EXPECT_TRUE(explained.out.ends_with("   refused: " + kNoAnimation + "\n")) << explained.out;

    // A description that lacks nothing is the same as none.
    const SampleRun full;
    // The two runs share a folder, so different output names keep both images for the comparison.
    // This run must come before the description is written.
    ASSERT_EQ(full.cli({"melee.iso", "no description.iso", "s", animation}).exit_code, 0);
    write_text(full / "Data/kit.json", R"({"made from": "the program's own kit", "lacks": []})");
    ASSERT_EQ(full.cli({"melee.iso", "full description.iso", "s", animation}).exit_code, 0);
    const std::string without = full.read("no description.iso");
    const std::string with = full.read("full description.iso");
    EXPECT_TRUE(without == with) << first_difference(without, with);
}

// The spoiler page of a run with a made kit says what that kit left as it was; a full kit's says
// nothing of the kind.
TEST(GameKit, TheSpoilerPageStatesWhatAMadeKitCannotDo) {
    const SampleRun made(without_kit());
    ASSERT_EQ(make_kit(made).exit_code, 0);
    // The report is written beside the image under the same name, out.html for out.iso.
    ASSERT_EQ(made.cli({"--report", "melee.iso", "out.iso", "s", "|hitbox_damage 5|"}).exit_code, 0);
    const std::string page = made.read("out.html");
    // The page gives each lack as a full sentence with a capital and a full stop, so the constants
    // above do not match it. The two paragraphs are searched for separately, which leaves their
    // order and what stands around them open.
    for (const char* line : {"<p class=\"kit\">This game kit was made from your disc; its executable does not play "
                             "animation speed changes.</p>",
                             "<p class=\"kit\">This game kit was made from your disc; it has no colour targets, so no "
                             "colours change.</p>"}) {
        EXPECT_NE(page.find(line), std::string::npos) << line;
    }
    const SampleRun full;
    ASSERT_EQ(full.cli({"--report", "melee.iso", "out.iso", "s", "|hitbox_damage 5|"}).exit_code, 0);
    // The search is for the opening tag alone, so any kit paragraph fails here, whatever it says.
    EXPECT_EQ(full.read("out.html").find("<p class=\"kit\">"), std::string::npos);
}

// What a kit can play is read from its executable: a description that claims more (none at all,
// or "lacks": []) beside the disc's own executable is corrected by the next making and overruled
// by every run; a making never raises a kit's claims.
TEST(GameKit, TheExecutableDecidesWhatAKitPlaysWhateverItsDescriptionSays) {
    const std::string animation = "|animation_normal 1.2|";
    // The description of a made kit whose catalogue came from the player: frame-speed events are
    // missing, colour targets are not mentioned. Every case starts from it.
    const std::string made_description =
        R"({"made from": "your disc", "game id": "GALE01", "revision": 2, "lacks": ["frame-speed events"]})";
    struct Case {
        std::string name;
        std::function<void(const SampleRun&)> change;
    };
    // The first two cases leave the disc's executable in place under a missing or false
    // description. The third also takes the executable away, so the next making has to write it
    // again before the claim can be corrected.
    const std::vector<Case> cases = {
        {"made kit copied without its description", [](const SampleRun& s) { fs::remove(s / "Data/kit.json"); }},
        {"description that lacks nothing",
         [](const SampleRun& s) { write_text(s / "Data/kit.json", R"({"made from": "your disc", "lacks": []})"); }},
        {"description that lacks nothing, executable removed",
         [](const SampleRun& s) {
             write_text(s / "Data/kit.json", R"({"made from": "your disc", "lacks": []})");
             fs::remove(s / "Data/patched.dol");
         }},
    };
    for (const Case& wrong : cases) {
        SCOPED_TRACE(wrong.name);
        const SampleRun sample(without_kit());
        ASSERT_EQ(make_kit(sample).exit_code, 0);
        // With this catalogue and the description below, the colour lack is out of the picture,
        // and the expected output and "lacks" list hold the animation entry alone.
        write_text(sample / "Data/colors.json", R"({"groups": []})");
        write_text(sample / "Data/kit.json", made_description);
        // Must follow the two writes above: the cases remove or replace the description that was
        // just written.
        wrong.change(sample);
        // Without its executable the kit is incomplete, and a run would be refused for the missing
        // file instead of the animation command.
        if (fs::exists(sample / "Data/patched.dol")) {
            expect_refused(sample, {"melee.iso", "out.iso", "s", animation},
                           "command |animation_normal 1.2|: " + kNoAnimation);
        }
        const ProgramResult making = make_kit(sample);
        ASSERT_EQ(making.exit_code, 0) << making;
        // Compares the end of the output, because the case without an executable prints a line for
        // Data/patched.dol first.
        EXPECT_TRUE(making.out.ends_with("Wrote Data/kit.json\n" + kLacksAnimation)) << making.out;
        EXPECT_EQ(nlohmann::ordered_json::parse(sample.read("Data/kit.json"))["lacks"],
                  nlohmann::ordered_json::parse(R"(["frame-speed events"])"));
        // Checked for all three cases, since the making has restored the executable where it was
        // removed.
        expect_refused(sample, {"melee.iso", "out.iso", "s", animation},
                       "command |animation_normal 1.2|: " + kNoAnimation);
    }
}

// A kit file too short for the colour targets the catalogue gives it is named with the catalogue.
TEST(GameKit, AKitFileThatCannotHoldItsColourTargetsIsNamed) {
    const SampleRun sample;
    // One byte stands in for the stage, while the catalogue's texture would need 64 + 10496 =
    // 10560 bytes. The catalogue's name for the file, GrPs.usd, is not its name in the kit, so the
    // message must give both.
    write_text(sample / "Data/GrPs-patched.usd", "x");
    expect_refused(sample, {"melee.iso", "out.iso", "s", ""},
                   "Data/colors.json: group 16 (GrPs.usd): GrPs.usd: CMPR texture at 64 (10496 bytes) lies outside the "
                   "file (1 bytes); that file is the kit file Data/GrPs-patched.usd (the replacement stage)");
}

// What the window calls: the same making with progress reports and a way to stop it.
TEST(GameKit, MakingReportsProgressAndStopsWhenAskedLeavingNothing) {
    const SampleRun sample(without_kit());
    // The calls below run inside the test process with a relative image name and no folder, so the
    // sample has to be the current folder until the end of the test. Being declared after the
    // sample, this object is destroyed before it.
    const InFolder in_sample(sample.folder());
    const FolderSnapshot before = snapshot(sample.folder());
    std::atomic<bool> cancel{false};
    std::vector<ProgressReport> reports;
    const RunProgress progress(
        [&](const ProgressReport& report) {
            reports.push_back(report);
            // Asks for the stop from inside a report once the kit stage is more than half done, so
            // the making already has work behind it that must leave no trace.
            if (report.stage == RunStage::kit && report.fraction > 0.5) cancel.store(true);
        },
        &cancel);
    EXPECT_THROW(make_game_kit("melee.iso", {}, progress), Cancelled);
    expect_unchanged(before, snapshot(sample.folder()));

    // Both progress objects point to this one flag, so a second making would be stopped as well if
    // it stayed set. The reports are cleared so that the first and last ones below belong to the
    // second making.
    cancel.store(false);
    reports.clear();
    const RunProgress watched([&](const ProgressReport& report) { reports.push_back(report); }, &cancel);
    const MadeKit made = make_game_kit("melee.iso", {}, watched);
    // The five kit files and the description.
    EXPECT_EQ(made.written.size(), 6u);
    EXPECT_TRUE(missing_kit_files().empty());
    EXPECT_TRUE(made.kit.lacks(KitAbility::frame_speed_events));
    // An assertion that ends the test, because front() and back() on an empty vector are
    // undefined.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.front().stage, RunStage::opening);
    EXPECT_EQ(reports.back().stage, RunStage::kit);
    // Compared exactly: the last report has to say 1.0 itself, not a sum of steps that comes close
    // to it.
    EXPECT_EQ(reports.back().fraction, 1.0);
}

}  // namespace
}  // namespace pebble::test
