// Runs whose paths or kit files are wrong: each is refused with one line, before anything is
// written, and every file stays as it was (the source above all).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "run/refusal.hpp"
#include "util/bytes.hpp"
#include "util/file_io.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

// Preparation lambdas return a string, so they cannot use a fatal assertion themselves; this void
// helper can. A failed mkfifo is reported here, but ASSERT_EQ leaves only the helper and the
// calling lambda runs on.
void make_fifo(const SampleRun& sample, const std::string& path) {
    ASSERT_EQ(::mkfifo((sample / path).c_str(), 0644), 0) << path;
}

// Writes exactly the characters of the text, with no terminating zero. Callers create the parent
// folder first, as the song and kept-file cases do.
void write_text(const SampleRun& sample, const std::string& path, const std::string& text) {
    write_whole_file(sample / path, Bytes(text.begin(), text.end()));
}

// Creates a sparse file of `size` bytes in place of `path`.
void make_sparse(const SampleRun& sample, const std::string& path, std::uintmax_t size) {
    // Removing the name first means that a link at this path is dropped rather than followed, so
    // the resize cannot change the file it leads to.
    fs::remove(sample / path);
    // resize_file needs an existing file, so an empty one is made before growing it.
    write_text(sample, path, "");
    // The grown part reads as zeros without being written, so cases of several GiB cost almost no
    // disk space where the file system supports holes. A size of 0 simply leaves the file empty.
    fs::resize_file(sample / path, size);
}

// The log's path is not an argument: the expected messages show it as the output path with its
// extension changed, so seed.iso gives seed.json. Cases aim the log at a file by choosing the
// output name.
std::vector<std::string> with_log(const std::string& source, const std::string& output) {
    return {"--log", source, output, "s", ""};
}

// The same scheme for the spoiler page, whose extension is .html: out.iso gives out.html.
std::vector<std::string> with_report(const std::string& source, const std::string& output) {
    return {"--report", source, output, "s", ""};
}

// The purpose is the text that a refusal prints in parentheses after the problem, so it must match
// the program's wording exactly.
struct KitFile {
    std::string path;
    std::string purpose;
};

// read_paths() turns each entry into a case of its own in which that file is empty, so a file
// added here is tested without further code.
const KitFile kKitFiles[] = {
    {"Data/patched.dol", "the patched game executable"},
    {"Data/opening_ref.bnr", "the reference banner the seed is written into"},
    {"Textures/Title Screen/GmTtAll-pebble.usd", "the replacement title screen"},
    {"Textures/CSS/MnSlChr-rando.usd", "the replacement character-select screen"},
    {"Data/GrPs-patched.usd", "the replacement stage"},
    {"Data/blank.mth", "the blank movie that replaces the intro movies"},
};

// Each case has a name, a step that prepares the sample folder and returns the exact message
// expected, and the arguments of the run. Where nothing needs preparing, says() supplies the
// message alone.
std::vector<BadInput> written_paths() {
    return {
        {"log is the source",
         [](const SampleRun& sample) {
             // The source is moved to the name that the log of seed.iso will take, so both
             // arguments look harmless and only the derived path clashes.
             fs::rename(sample / "melee.iso", sample / "seed.json");
             return std::string("the log seed.json is the source image itself; choose another path");
         },
         with_log("seed.json", "seed.iso")},
        {"log is a hard link to a kit file",
         [](const SampleRun& sample) {
             // A hard link has a path of its own but is the same file, so comparing path strings
             // would miss this clash; the check has to compare file identity.
             fs::create_hard_link(sample / "Data/patched.dol", sample / "out.json");
             return std::string("the log out.json is the data file Data/patched.dol itself; choose another path");
         },
         with_log("melee.iso", "out.iso")},
        {"log is a folder",
         [](const SampleRun& sample) {
             fs::create_directory(sample / "out.json");
             return std::string("the log out.json is a folder, not a regular file");
         },
         with_log("melee.iso", "out.iso")},
        {"spoiler page is the source",
         [](const SampleRun& sample) {
             fs::rename(sample / "melee.iso", sample / "seed.html");
             return std::string("the spoiler page seed.html is the source image itself; choose another path");
         },
         with_report("seed.html", "seed.iso")},
        {"spoiler page is a link to a kit file",
         [](const SampleRun& sample) {
             // The link's target is resolved from the folder that holds the link, here the sample
             // folder. The expected message names the kit file rather than calling the page a
             // symbolic link, so the identity check takes precedence over the file type check.
             fs::create_symlink("Data/patched.dol", sample / "out.html");
             return std::string(
                 "the spoiler page out.html is the data file Data/patched.dol itself; choose another path");
         },
         with_report("melee.iso", "out.iso")},
        {"spoiler page is a link to nowhere",
         [](const SampleRun& sample) {
             // A check that follows links would find nothing here and take the path as free, and a
             // plain open for writing would then create missing.html. The link itself has to be
             // examined.
             fs::create_symlink("missing.html", sample / "out.html");
             return std::string("the spoiler page out.html is a symbolic link, not a regular file");
         },
         with_report("melee.iso", "out.iso")},
        {"output is /dev/null", says("the output image /dev/null is a device, not a regular file"),
         run_on("melee.iso", "/dev/null")},
        {"output is a FIFO",
         [](const SampleRun& sample) {
             // Opening a FIFO for writing normally waits for a reader, so the type must be checked
             // before the path is opened or the run would hang.
             make_fifo(sample, "out.fifo");
             return std::string("the output image out.fifo is a FIFO, not a regular file");
         },
         run_on("melee.iso", "out.fifo")},
        // A folder as OUTPUT gets the image named after the seed inside it.
        {"output in a folder is a folder",
         [](const SampleRun& sample) {
             // The image name, version included, is spelled both in this folder and in the
             // message, and the two must change together.
             fs::create_directories(sample / "folder/s - Pebblestorm v1.0.iso");
             return std::string("the output image folder/s - Pebblestorm v1.0.iso is a folder, not a regular file");
         },
         run_on("melee.iso", "folder")},
        {"output names no file", says("the output image missing/ does not name a file"),
         run_on("melee.iso", "missing/")},
        {"output is a link to another file",
         [](const SampleRun& sample) {
             // The link's target is an ordinary file that the run does not read, so no clash
             // applies and the link alone is the reason for refusing.
             write_text(sample, "elsewhere.bin", kEarlierOutput);
             fs::create_symlink("elsewhere.bin", sample / "link.iso");
             return std::string("the output image link.iso is a symbolic link, not a regular file");
         },
         run_on("melee.iso", "link.iso")},
        {"build-code output is a link to the clean image",
         [](const SampleRun& sample) {
             // The copy is a separate file with the same content, so output.iso does not clash
             // with the source argument copy.iso. Only a check against the clean image melee.iso
             // itself catches the link.
             fs::copy_file(sample / "melee.iso", sample / "copy.iso");
             fs::create_symlink("melee.iso", sample / "output.iso");
             return std::string("the output image output.iso is the clean image melee.iso itself");
         },
         {"copy.iso", "out.iso", "s", "", "CODE"}},
        {"patch is a folder",
         [](const SampleRun& sample) {
             // The file inside keeps the folder from being empty, so it could not be removed by a
             // plain delete, and its content shows whether the folder was touched.
             fs::create_directories(sample / "seeds/CODE.xdelta");
             write_text(sample, "seeds/CODE.xdelta/kept", kEarlierOutput);
             return std::string("the patch seeds/CODE.xdelta is a folder, not a regular file");
         },
         with_code("CODE")},
        {"patch folder is a file",
         [](const SampleRun& sample) {
             // With a regular file called seeds, no patch path below it can exist, and the message
             // names the parent rather than the patch.
             write_text(sample, "seeds", kEarlierOutput);
             return std::string("the patch's folder seeds is not a folder");
         },
         with_code("CODE")},
    };
}

TEST(BadPath, WrittenFilesNeverReplaceAnInputOrAnythingButAFile) { expect_each_refused(written_paths()); }

// Every file the run reads, not only the source and the kit: a written path that is one of them
// (or another written path) is refused naming both, and every file in the folder stays as it was.
std::vector<BadInput> clashes_with_other_reads() {
    return {
        {"log is the flagset file",
         [](const SampleRun& sample) {
             // race.json is passed as the flagset file, while the output race.iso makes the log
             // race.json too, so one file would be both read and overwritten.
             write_text(sample, "race.json", "/seed abc/");
             return std::string("the log race.json is the flagset file race.json itself; choose another path");
         },
         {"--log", "--flagset-file", "race.json", "melee.iso", "race.iso"}},
        {"log is the colour catalogue a link in Data points to",
         [](const SampleRun& sample) {
             // The link's target starts with ../ because it is resolved from Data, not from the
             // sample folder. The log is aimed at the real file in kit, while the message names
             // Data/colors.json, the path the run reads it by.
             fs::create_directory(sample / "kit");
             fs::rename(sample / "Data/colors.json", sample / "kit/colours.json");
             fs::create_symlink("../kit/colours.json", sample / "Data/colors.json");
             return std::string(
                 "the log kit/colours.json is the data file Data/colors.json itself; choose another path");
         },
         with_log("melee.iso", "kit/colours.iso")},
        {"log is the window's options",
         says("the log Data/options.json is the data file Data/options.json itself; "
              "choose another path"),
         with_log("melee.iso", "Data/options.iso")},
        {"spoiler page is a flag catalogue",
         [](const SampleRun& sample) {
             fs::create_hard_link(sample / "Data/standard.json", sample / "out.html");
             return std::string(
                 "the spoiler page out.html is the data file Data/standard.json itself; choose another path");
         },
         with_report("melee.iso", "out.iso")},
        {"output is a song",
         [](const SampleRun& sample) {
             // The output is given outright as the song's path, so the message shows the same path
             // twice, once in each role.
             fs::create_directories(sample / "music/menu");
             write_text(sample, "music/menu/theme.hps", kEarlierOutput);
             return std::string(
                 "the output image music/menu/theme.hps is the song music/menu/theme.hps itself; choose another path");
         },
         run_on("melee.iso", "music/menu/theme.hps")},
        {"lock file is a kit file",
         [](const SampleRun& sample) {
             // The lock file is a written path as well, named after the output: out.iso gives
             // out.lock. The hard link makes it the kit's executable.
             fs::create_hard_link(sample / "Data/patched.dol", sample / "out.lock");
             return std::string("the lock file out.lock is the data file Data/patched.dol itself; choose another path");
         },
         run_on("melee.iso", "out.iso")},
        {"log is the delta tool",
         [](const SampleRun& sample) {
             // command is built into the shell, hence the sh -c. It prints the tool's path and a
             // newline, which the next line cuts off so that the path can serve as link target and
             // in the message.
             const ProgramResult found = sample.run({"sh", "-c", "command -v xdelta3"});
             const std::string tool = found.out.substr(0, found.out.find('\n'));
             // With a build code the image is output.iso, whatever output was asked for, so the
             // log to occupy is output.json, not out.json.
             fs::create_symlink(tool, sample / "output.json");
             return "the log output.json is the delta tool " + tool + " itself";
         },
         {"--log", "melee.iso", "out.iso", "s", "", "CODE"}},
    };
}

TEST(BadPath, WrittenFilesNeverReplaceAnyFileTheRunReads) { expect_each_refused(clashes_with_other_reads()); }

// As root (as CI runs) a device node can be made, and must stay one.
TEST(BadPath, OutputIsADeviceNode) {
    const SampleRun sample;
    // Device 1, 3 is the null device on Linux. Any mknod failure skips the test, and GTEST_SKIP
    // returns at once, so the refusal is checked only when the node exists.
    if (::mknod((sample / "nulldev").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        GTEST_SKIP() << "cannot make a device node without root";
    }
    expect_refused(sample, run_on("melee.iso", "nulldev"), "the output image nulldev is a device, not a regular file");
}

std::vector<BadInput> read_paths() {
    // Not const, because the loop at the end appends one case for each kit file.
    std::vector<BadInput> cases = {
        {"source is a FIFO",
         [](const SampleRun& sample) {
             // Opening a FIFO for reading waits for a writer, so a run that opened its source
             // before checking the type would never finish.
             make_fifo(sample, "fifo.iso");
             return std::string("the source image fifo.iso is a FIFO, not a regular file");
         },
         run_on("fifo.iso", "out.iso")},
        {"source is a folder",
         [](const SampleRun& sample) {
             fs::create_directory(sample / "folder.iso");
             return std::string("the source image folder.iso is a folder, not a regular file");
         },
         run_on("folder.iso", "out.iso")},
        {"source is a device", says("the source image /dev/zero is a device, not a regular file"),
         run_on("/dev/zero", "out.iso")},
        {"kit file is a folder",
         [](const SampleRun& sample) {
             // create_directory cannot replace a file, so the name is freed first. The same goes
             // for mkfifo and create_symlink in the cases below.
             fs::remove(sample / "Data/patched.dol");
             fs::create_directory(sample / "Data/patched.dol");
             return std::string(
                 "the data file Data/patched.dol is a folder, not a regular file (the patched game executable)");
         },
         run_on("melee.iso", "out.iso")},
        {"data file is a FIFO",
         [](const SampleRun& sample) {
             fs::remove(sample / "Data/blank.mth");
             make_fifo(sample, "Data/blank.mth");
             return std::string(
                 "the data file Data/blank.mth is a FIFO, not a regular file (the blank movie that replaces the "
                 "intro movies)");
         },
         run_on("melee.iso", "out.iso")},
        {"kit file is a link to /dev/zero",
         [](const SampleRun& sample) {
             // A link is followed for a file that is read, and its target is judged: the message
             // says device, not symbolic link. Reading /dev/zero would never reach an end.
             fs::remove(sample / "Data/GrPs-patched.usd");
             fs::create_symlink("/dev/zero", sample / "Data/GrPs-patched.usd");
             return std::string(
                 "the data file Data/GrPs-patched.usd is a device, not a regular file (the replacement stage)");
         },
         run_on("melee.iso", "out.iso")},
        {"sparse executable of 3 GiB",
         [](const SampleRun& sample) {
             // 3 << 30 is 3221225472, too large for an int, hence the ull suffix. It is above the
             // 1459978240 byte limit, so the size alone refuses the file.
             make_sparse(sample, "Data/patched.dol", 3ull << 30);
             return std::string(
                 "the data file Data/patched.dol is 3221225472 bytes, more than the 1459978240 bytes it may have (the "
                 "patched game executable)");
         },
         run_on("melee.iso", "out.iso")},
        {"sparse executable larger than the region",
         [](const SampleRun& sample) {
             const Bytes header = read_whole_file(sample / "melee.iso");
             // The region runs from the offset stored at 0x420 to the one stored at 0x424, both
             // big-endian. Taking it from the image keeps the expected number right if the
             // sample's layout changes.
             const std::uint32_t region = read_be32(header, 0x424) - read_be32(header, 0x420);
             // 100 << 20 is 104857600, well below the general limit of 1459978240, so this file
             // passes that check and is refused only for not fitting the region.
             make_sparse(sample, "Data/patched.dol", 100 << 20);
             return "Data/patched.dol is 104857600 bytes, larger than the image's executable region (" +
                    std::to_string(region) + " bytes)";
         },
         run_on("melee.iso", "out.iso")},
        {"sparse movie of 5 GiB",
         [](const SampleRun& sample) {
             // 5 << 30 is 5368709120, against a limit of 268435456 for the movie, far lower than
             // the executable's.
             make_sparse(sample, "Data/blank.mth", 5ull << 30);
             return std::string(
                 "the data file Data/blank.mth is 5368709120 bytes, more than the 268435456 bytes it may have (the "
                 "blank movie that replaces the intro movies)");
         },
         run_on("melee.iso", "out.iso")},
        {"common constants renamed away",
         [](const SampleRun& sample) {
             // The lookup then takes "PlCo.dat.old", and the message must name the file it used.
             write_bad_source(sample, [&](Bytes& image) {
                 const auto table = image.begin() + read_be32(image, 0x424);
                 // sizeof counts the terminating zero, so nine bytes are searched for and the
                 // match must end where the name ends. Without it, "PlCo.dat.old" would match too.
                 const std::string name("PlCo.dat", sizeof "PlCo.dat");
                 const auto found = std::search(table, table + read_be32(image, 0x428), name.begin(), name.end());
                 // Index 3 is the "o", so the name becomes "PlCx.dat". Its length is unchanged,
                 // which leaves every other name in the table at its old offset.
                 found[3] = 'x';
             });
             return std::string(
                 "PlCo.dat.old (the file found for PlCo.dat): the constant l_cancel_leniency at 0xA0C4 (4 bytes) goes "
                 "past the end (0x200)");
         },
         run_on("bad.iso", "out.iso")},
    };
    for (const KitFile& kit : kKitFiles) {
        // The kit entry is captured by value, so each case owns the path and purpose it uses when
        // it runs later. For the stage, the message is "the data file Data/GrPs-patched.usd is
        // empty (the replacement stage)".
        cases.push_back({"empty " + kit.path,
                         [kit](const SampleRun& sample) {
                             make_sparse(sample, kit.path, 0);
                             return "the data file " + kit.path + " is empty (" + kit.purpose + ")";
                         },
                         run_on("melee.iso", "out.iso")});
    }
    return cases;
}

TEST(BadPath, ReadFilesMustBeRegularFilesOfASaneSize) { expect_each_refused(read_paths()); }

// Names an earlier run (or anyone) left where partial files once went are neither used nor in the way.
TEST(BadPath, LeftoversUnderTheOldPartialNamesAreLeftAlone) {
    const SampleRun sample;
    // A folder with a file in it can be neither opened for writing nor removed by a plain delete,
    // so a run that still used this name would fail.
    fs::create_directory(sample / "out.iso.partial");
    write_text(sample, "out.iso.partial/kept", kEarlierOutput);
    write_text(sample, "elsewhere.bin", kEarlierOutput);
    // Writing through this link would change elsewhere.bin, which the comparison of snapshots
    // would reveal.
    fs::create_symlink("elsewhere.bin", sample / "out.json.partial");
    // Taken after the leftovers are planted, so they count as part of the state that must survive.
    const auto before = snapshot(sample.folder());
    const ProgramResult run = sample.cli(with_log("melee.iso", "out.iso"));
    ASSERT_EQ(run.exit_code, 0) << run;
    auto after = snapshot(sample.folder());
    // Each erase returns 1 if the file was there, so a sum of 2 proves that both the image and the
    // log were written. It also takes them out of the comparison, where any other new file would
    // still show.
    EXPECT_EQ(after.erase("out.iso") + after.erase("out.json"), 2u);
    expect_unchanged(before, after);
}

}  // namespace
}  // namespace pebble::test
