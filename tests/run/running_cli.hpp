#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "run/sample_run.hpp"

namespace pebble::test {

// A running command line in the sample folder whose standard output and error (merged) the test
// reads as they come. `path`, when given, is its whole PATH (where the delta tool is searched).
class RunningCli {
public:
    RunningCli(const SampleRun& sample, const std::vector<std::string>& arguments, const std::string& path = "");
    // Any program of this build (`program` is its path), in `folder`.
    RunningCli(const std::string& program, const std::filesystem::path& folder,
               const std::vector<std::string>& arguments, const std::string& path = "");
    ~RunningCli();
    RunningCli(const RunningCli&) = delete;
    RunningCli& operator=(const RunningCli&) = delete;

    // Reads until `text` shows; false when the program ended first.
    bool wait_for(std::string_view text);
    // As wait_for, then reads no more until finish(): the pipe, cut to one page, holds a program
    // that prints on within a page of output past `text`, however slow the test is to act there.
    bool hold_at(std::string_view text);
    void signal(int number) const;
    // Reads to the end and waits for the exit status (-1 when it did not exit normally).
    int finish();
    const std::string& seen() const { return seen_; }

private:
    bool read_some(std::size_t most = 4096);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string seen_;
};

}  // namespace pebble::test
