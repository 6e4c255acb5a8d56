/*
 * Runs the command line on input it must turn down and checks the exit status, both output streams
 * and the folder's contents. A list of cases goes through expect_each_refused, where the prepare
 * step of a case first changes its sample folder and returns the expected message, and
 * expect_refused then makes the run and compares. The remaining helpers build prepare steps,
 * damaged images and argument lists for such cases.
 */
#include "run/refusal.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "sample_disc.hpp"
#include "util/file_io.hpp"

namespace pebble::test {

namespace fs = std::filesystem;

const std::string kEarlierOutput = "an earlier output";
const std::string kUsage =
    "usage: pebblestorm [--log] [--report] [--quiet] [--progress] [--strict] [-C DIR] SOURCE OUTPUT SEED COMMANDS "
    "[BUILDCODE]\n"
    "       pebblestorm [--log] [--report] [--quiet] [--progress] [-C DIR] --random-seed SOURCE OUTPUT COMMANDS "
    "[BUILDCODE]\n"
    "       pebblestorm [--log] [--report] [--quiet] [--progress] [-C DIR] (--flagset TEXT | --flagset-file FILE) "
    "[--random-seed] SOURCE OUTPUT\n"
    "       pebblestorm [-C DIR] --explain [SOURCE] COMMANDS\n"
    "       pebblestorm [-C DIR] --list-flags\n"
    "       pebblestorm --list-words [KIND]\n"
    "       pebblestorm [-C DIR] --make-kit SOURCE\n"
    "SOURCE is an image FILE; OUTPUT an image FILE or a folder, which gets \"SEED - Pebblestorm v1.0.iso\"\n"
    "inside it. Paths are relative to DIR when -C DIR is given.\n";

void expect_refused(const SampleRun& sample, const std::vector<std::string>& arguments, const std::string& message,
                    const std::string& printed) {
    for (const char* output : {"out.iso", "output.iso"}) {
        // symlink_status does not follow links, so even a dangling link that a case put here
        // counts as present and is not written through.
        if (fs::exists(fs::symlink_status(sample / output))) continue;
        write_whole_file(sample / output, Bytes(kEarlierOutput.begin(), kEarlierOutput.end()));
    }
    // Taken after the earlier outputs are written, so the run must leave those intact too.
    const auto before = snapshot(sample.folder());
    const ProgramResult run = sample.cli(arguments);
    EXPECT_EQ(run.exit_code, 1) << run;
    // The whole stream is compared, so an extra line on standard error fails the case.
    EXPECT_EQ(run.err, "error: " + message + "\n");
    EXPECT_EQ(run.out, printed);
    expect_unchanged(before, snapshot(sample.folder()));
}

void write_bad_source(const SampleRun& sample, const std::function<void(Bytes&)>& change) {
    Bytes image = read_whole_file(sample / sample::kSampleImage);
    change(image);
    write_whole_file(sample / "bad.iso", image);
}

Prepare says(const std::string& message) {
    // The message is captured by value, because the returned function outlives the argument.
    return [message](const SampleRun&) { return message; };
}

std::vector<std::string> run_on(const std::string& source, const std::string& output) {
    return {source, output, "s", ""};
}
std::vector<std::string> with_code(const std::string& code) { return {"melee.iso", "out.iso", "s", "", code}; }

void expect_each_refused(const std::vector<BadInput>& cases) {
    for (const BadInput& bad : cases) {
        SCOPED_TRACE(bad.name);
        const SampleRun sample;
        const std::string message = bad.prepare(sample);
        expect_refused(sample, bad.arguments, message, bad.printed);
    }
}

}  // namespace pebble::test
