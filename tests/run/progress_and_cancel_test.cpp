// The command line's progress line, stop signals while the image is written, a closed standard
// output, and the seed hash it prints and logs.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "run/folder_snapshot.hpp"
#include "run/running_cli.hpp"
#include "run/sample_run.hpp"
#include "support/program_paths.hpp"
#include "util/version.hpp"

namespace pebble::test {
namespace {

constexpr std::uint64_t kFullDiscSize = 1459978240;
constexpr std::string_view kWritingStage = "writing the image";

// The command line with `arguments`, its standard error on a pseudo-terminal (`script` makes
// one); script's own output is what the terminal showed.
ProgramResult cli_on_terminal(const SampleRun& sample, const std::vector<std::string>& arguments) {
    std::string command = "'" + std::string(kCliPath) + "'";
    for (const std::string& argument : arguments) command += " '" + argument + "'";
    return sample.run({"script", "-q", "-e", "-c", command, "/dev/null"});
}

TEST(ProgressLine, ShownOnATerminalOrWhenAskedAndNowhereElse) {
    const SampleRun sample;
    struct Case {
        const char* name;
        bool terminal;
        std::vector<std::string> flags;
        bool shown;
    };
    const Case cases[] = {
        {"terminal", true, {}, true},
        {"terminal, --quiet", true, {"--quiet"}, false},
        {"file", false, {}, false},
        {"file, --progress", false, {"--progress"}, true},
        {"file, --quiet --progress", false, {"--quiet", "--progress"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.flags;
        for (const char* argument : {"melee.iso", "out.iso", "abc", ""}) arguments.push_back(argument);
        const ProgramResult result = c.terminal ? cli_on_terminal(sample, arguments) : sample.cli(arguments);
        ASSERT_EQ(result.exit_code, 0) << result;
        // On the terminal both streams arrive as one; from a file run, the line is on stderr.
        const std::string& shown = c.terminal ? result.out : result.err;
        if (c.shown) {
            for (const char* stage : {"opening the image", "reading the fighters", "writing the image"}) {
                EXPECT_NE(shown.find(stage), std::string::npos) << stage << '\n' << result;
            }
            EXPECT_NE(shown.find("\r"), std::string::npos);
            EXPECT_NE(shown.find("] 100%"), std::string::npos) << result;
            EXPECT_NE(shown.find("[#####"), std::string::npos) << result;
        } else {
            EXPECT_EQ(shown.find("\r" + std::string(kWritingStage)), std::string::npos) << result;
            if (!c.terminal) {
                EXPECT_EQ(result.err, "");
            }
        }
        EXPECT_NE(result.out.find("Wrote out.iso"), std::string::npos) << result;
    }
}

// On a narrow terminal every drawing of the line fits inside its width, so none wraps, and each
// is erased before a printed line: what scrolls up is only what the run printed. The commands
// stage moves command by command.
TEST(ProgressLine, FitsANarrowTerminalOnOneLineAndTheCommandsStageMoves) {
    const SampleRun sample;
    constexpr std::size_t kColumns = 60;
    std::string command = "stty cols " + std::to_string(kColumns) + " && '" + std::string(kCliPath) + "'";
    for (const char* argument : {"--log", "melee.iso", "out.iso", "abc", "/random_hitboxes/ /random_throws/"})
        command += " '" + std::string(argument) + "'";
    const ProgramResult result = sample.run({"script", "-q", "-e", "-c", command, "/dev/null"});
    ASSERT_EQ(result.exit_code, 0) << result;

    std::string shown = result.out;  // the terminal turns each line end into "\r\n"
    for (const std::string_view drop : {std::string_view("\x1b[K"), std::string_view("\r\n")}) {
        for (std::size_t at; (at = shown.find(drop)) != std::string::npos;)
            shown.replace(at, drop.size(), drop == "\r\n" ? "\n" : "");
    }
    std::vector<std::string> kept_lines;
    std::vector<int> command_percents;
    for (std::size_t start = 0, end; start < shown.size(); start = end + 1) {
        end = std::min(shown.find('\n', start), shown.size());
        const std::string line = shown.substr(start, end - start);
        std::string drawing;
        for (std::size_t at = 0, next; at <= line.size(); at = next + 1) {
            next = std::min(line.find('\r', at), line.size());
            drawing = line.substr(at, next - at);
            EXPECT_LT(drawing.size(), kColumns) << '"' << drawing << '"';
            const std::string stage = "running the commands";
            if (drawing.starts_with(stage))
                command_percents.push_back(std::stoi(drawing.substr(drawing.rfind(']') + 2)));
        }
        kept_lines.push_back(drawing);  // what stays on the line once it ends
    }
    ASSERT_EQ(kept_lines.size(), 4u) << result;
    EXPECT_EQ(kept_lines[0], "Wrote out.iso (" + byte_count(sample / "out.iso") + ")");
    EXPECT_EQ(kept_lines[1], "Wrote out.json (" + byte_count(sample / "out.json") + ")");
    EXPECT_TRUE(kept_lines[2].starts_with("Seed hash: ")) << kept_lines[2];
    EXPECT_TRUE(kept_lines[3].starts_with("Flagset: ")) << kept_lines[3];
    EXPECT_TRUE(std::any_of(command_percents.begin(), command_percents.end(), [](int p) { return p > 0 && p < 100; }))
        << result;
}

// The log names what made its game behind the fighters, so a log found later is tied to it:
// the version, seed, command string and flagset (or why there is none), and in build-code mode
// the patch and the clean image it turns into the output.
TEST(SeedHash, PrintedAfterTheRunAndLoggedWithTheRunAsTheLastMembers) {
    const SampleRun sample;
    const std::string commands = "|hitbox_damage 5|";
    const ProgramResult result = sample.cli({"--log", "melee.iso", "out.iso", "abc", commands});
    ASSERT_EQ(result.exit_code, 0) << result;
    const std::string hash = printed_seed_hash(result);
    EXPECT_NE(result.out.find("Wrote out.iso (" + byte_count(sample / "out.iso") + ")\nWrote out.json (" +
                              byte_count(sample / "out.json") + ")\nSeed hash: " + hash + "\n"),
              std::string::npos)
        << result;

    const auto log = nlohmann::ordered_json::parse(sample.read("out.json"));
    ASSERT_GT(log.size(), 2u);
    EXPECT_EQ(std::prev(log.end(), 2).key(), "Seed Hash");
    EXPECT_EQ(log["Seed Hash"], hash);
    EXPECT_EQ(log["Run"].dump(), nlohmann::ordered_json({{"Program Version", PEBBLE_VERSION},
                                                         {"Seed", "abc"},
                                                         {"Commands", commands},
                                                         {"Flagset", nullptr},
                                                         {"No Flagset",
                                                          "no choice of catalogue flags and shuffle "
                                                          "gives these commands"}})
                                     .dump());
    // Every member before them is a fighter, as before they were added.
    for (auto member = log.begin(); member != std::prev(log.end(), 2); ++member)
        EXPECT_TRUE(member->contains("Attributes")) << member.key();

    const ProgramResult flagset = sample.cli({"--log", "--flagset", "/seed s/ /random_throws/", "melee.iso", "f.iso"});
    ASSERT_EQ(flagset.exit_code, 0) << flagset;
    const auto flagset_run = nlohmann::ordered_json::parse(sample.read("f.json"))["Run"];
    EXPECT_EQ(flagset_run["Commands"], "/random_throws/ ");
    EXPECT_EQ(flagset_run["Flagset"], "/seed s/ /random_throws/");
    EXPECT_FALSE(flagset_run.contains("No Flagset"));

    const ProgramResult build = sample.cli({"--log", "melee.iso", "output.iso", "abc", "", "CODE"});
    ASSERT_EQ(build.exit_code, 0) << build;
    EXPECT_NE(build.out.find("Wrote seeds/CODE.xdelta (" + byte_count(sample / "seeds/CODE.xdelta") +
                             "), which turns the clean image melee.iso into output.iso\n"),
              std::string::npos)
        << build;
    const auto build_run = nlohmann::ordered_json::parse(sample.read("output.json"))["Run"];
    EXPECT_EQ(build_run["Patch"], "seeds/CODE.xdelta");
    EXPECT_EQ(build_run["Patched Against"], "melee.iso");
}

// The progress line draws each percent of writing a full-size disc, and the run looks for the flag
// after every part of a copy. Held by its unread pipe within a page (some fifty percents) of the
// writing stage's first line, the run always meets the stop before the image is finished, however
// late a loaded machine lets the test send it. Each way of stopping a run from outside leaves
// nothing and exits as a shell expects.
TEST(Cancel, StopSignalsWhileWritingLeaveNothingAndExitAsTheSignal) {
    sample::SampleOptions options;
    options.pad_to = kFullDiscSize;
    const SampleRun sample(options);
    const std::string earlier = "an earlier output";
    for (const char* name : {"out.iso", "out.json"}) {
        std::FILE* file = std::fopen((sample / name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(earlier.c_str(), file);
        std::fclose(file);
    }
    const struct {
        const char* name;
        int signal;
        int exit_code;
    } cases[] = {{"Ctrl-C", SIGINT, 130}, {"SIGTERM", SIGTERM, 143}, {"SIGHUP", SIGHUP, 129}};
    for (const auto& stop : cases) {
        SCOPED_TRACE(stop.name);
        FolderSnapshot before = snapshot(sample.folder());
        RunningCli cli(sample, {"--progress", "--log", "melee.iso", "out.iso", "abc", ""});
        ASSERT_TRUE(cli.hold_at(kWritingStage)) << cli.seen();
        cli.signal(stop.signal);
        EXPECT_EQ(cli.finish(), stop.exit_code) << cli.seen();
        EXPECT_NE(cli.seen().find("cancelled; nothing was written"), std::string::npos) << cli.seen();
        // No image, log, lock or partial folder; the earlier files as they were.
        expect_unchanged(before, snapshot(sample.folder()));
        EXPECT_EQ(sample.read("out.iso"), earlier);
    }
}

// A reader that goes away (`pebblestorm … | head -1`) takes the printed lines with it, not the run.
TEST(Cancel, ClosedStandardOutputNeverStopsTheRun) {
    const SampleRun sample(0, true);  // the songs placed are printed while the run goes on
    const ProgramResult quiet = sample.cli({"melee.iso", "whole.iso", "abc", ""});
    ASSERT_EQ(quiet.exit_code, 0) << quiet;
    const ProgramResult piped =
        sample.run({"bash", "-c", "\"$0\" melee.iso out.iso abc '' | head -c 0; exit ${PIPESTATUS[0]}", kCliPath});
    EXPECT_EQ(piped.exit_code, 0) << piped;
    EXPECT_TRUE(sample.read("out.iso") == sample.read("whole.iso"));
}

}  // namespace
}  // namespace pebble::test
