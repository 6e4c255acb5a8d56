#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "run/folder_snapshot.hpp"
#include "run/sample_run.hpp"
#include "util/bytes.hpp"

namespace pebble::test {

// What the refusal tests put where an output can go before each run ("out.iso", "output.iso").
extern const std::string kEarlierOutput;
extern const std::string kUsage;

// Runs the command with `arguments` and expects it to refuse with `message`, changing nothing:
// not the source, not an earlier output (in both places an output can go, unless the case put
// something else there), no partial file left.
void expect_refused(const SampleRun& sample, const std::vector<std::string>& arguments, const std::string& message,
                    const std::string& printed = "");

// A changed copy of the sample image, as "bad.iso".
void write_bad_source(const SampleRun& sample, const std::function<void(Bytes&)>& change);

// Prepares the sample folder for the case and gives the message the run must end with.
using Prepare = std::function<std::string(const SampleRun&)>;

struct BadInput {
    std::string name;
    Prepare prepare;
    std::vector<std::string> arguments;
    std::string printed = "";  // soft-failure lines the run prints before it stops
};

// Each case in a fresh sample folder.
void expect_each_refused(const std::vector<BadInput>& cases);

// A case that needs nothing but its arguments.
Prepare says(const std::string& message);

std::vector<std::string> run_on(const std::string& source, const std::string& output);
std::vector<std::string> with_code(const std::string& code);

}  // namespace pebble::test
