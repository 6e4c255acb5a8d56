// The players' reference of the command language: every example in it runs on the sample and
// does what the text says of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run/program.hpp"
#include "run/refusal.hpp"
#include "run/sample_run.hpp"
#include "support/program_paths.hpp"

namespace pebble::test {
namespace {

struct Example {
    std::string kind;  // "commands" or "refused"
    // A "commands" block holds one line, the command string; a "refused" block holds two, the
    // command string and the exact error text without its final newline.
    std::vector<std::string> lines;
};

// The fenced blocks of the reference whose info string says what they show.
std::vector<Example> examples(const std::string& text) {
    std::vector<Example> found;
    // Points into `found`, whose growth may move its elements. That does no harm because a block
    // is added only while this is null, and it is then set to the new last element.
    Example* open = nullptr;
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        // A last line without '\n' gives npos, which is clamped to the text's size so that the
        // loop ends after it.
        end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        if (open) {
            if (line == "```")
                open = nullptr;
            else
                open->lines.push_back(line);
        } else if (line == "```commands" || line == "```refused") {
            // Dropping the three backticks leaves the kind: "```refused" becomes "refused".
            open = &found.emplace_back(Example{line.substr(3), {}});
        }
    }
    return found;
}

TEST(CommandsReference, EveryExampleDoesWhatTheTextSays) {
    const std::string reference = read_bytes(std::filesystem::path(kTestsDir) / "../docs/commands.md");
    const std::vector<Example> all = examples(reference);
    // Guards against a reference whose fences are no longer recognised, which would leave the loop
    // with nothing to check.
    ASSERT_GE(all.size(), 15u);
    const SampleRun sample;
    // The baseline uses the same seed as the examples, so a difference from it comes from their
    // commands.
    const ProgramResult empty = sample.cli({"melee.iso", "empty.iso", "seed", ""});
    ASSERT_EQ(empty.exit_code, 0) << empty;
    const std::string unchanged = sample.read("empty.iso");
    for (const Example& example : all) {
        ASSERT_FALSE(example.lines.empty());
        const std::string& commands = example.lines.front();
        SCOPED_TRACE(commands);
        if (example.kind == "commands") {
            ASSERT_EQ(example.lines.size(), 1u);
            const ProgramResult run = sample.cli({"melee.iso", "out.iso", "seed", commands});
            EXPECT_EQ(run.exit_code, 0) << run;
            EXPECT_EQ(run.out.find("warning"), std::string::npos) << run;
            EXPECT_NE(first_difference(sample.read("out.iso"), unchanged), "identical")
                << "the example changes nothing";
        } else {
            ASSERT_EQ(example.lines.size(), 2u);
            const FolderSnapshot before = snapshot(sample.folder());
            // Its own image name, since out.iso may already exist from an earlier example.
            const ProgramResult run = sample.cli({"melee.iso", "refused.iso", "seed", commands});
            EXPECT_EQ(run.exit_code, 1) << run;
            EXPECT_EQ(run.err, example.lines[1] + "\n");
            expect_unchanged(before, snapshot(sample.folder()));
            const ProgramResult explained = sample.cli({"--explain", commands});
            EXPECT_EQ(explained.exit_code, 1) << explained;
        }
    }
}

}  // namespace
}  // namespace pebble::test
