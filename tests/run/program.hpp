#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pebble::test {

// What a finished program left behind.
struct ProgramResult {
    int exit_code = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Starts `arguments` (the first one searched on the PATH) in `folder`, without a shell, and waits
// for it, capturing both output streams.
ProgramResult run_program(const std::vector<std::string>& arguments, const std::filesystem::path& folder);

// A file's whole content ("" for a missing file: tests compare it with what they expect).
std::string read_bytes(const std::filesystem::path& path);

}  // namespace pebble::test
