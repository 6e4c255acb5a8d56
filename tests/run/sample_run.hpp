#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "run/program.hpp"
#include "sample_disc.hpp"
#include "support/temp_folder.hpp"

namespace pebble::test {

// A fresh working folder written by the sample builder (source image "melee.iso", game kit and
// shipped data), removed at the end; the command runs in it as a user would run it.
class SampleRun {
public:
    explicit SampleRun(std::uint32_t variant = 0, bool music = false);
    explicit SampleRun(const sample::SampleOptions& options);

    const std::filesystem::path& folder() const { return temp_.path(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return temp_ / name; }
    std::string read(const std::filesystem::path& name) const { return read_bytes(temp_ / name); }

    // pebblestorm with these arguments, in the folder.
    ProgramResult cli(const std::vector<std::string>& arguments) const;
    // pebblestorm as an ordinary user, for cases that permissions decide: as the tests' own user,
    // or, when the tests run as root, as user and group 65534 with no other groups.
    ProgramResult cli_as_user(const std::vector<std::string>& arguments) const;
    // Hands the folder and all in it to the user `cli_as_user` runs as (nothing to do unless the
    // tests run as root); what is made after it stays the tests' own.
    void hand_to_user() const;
    // Any program (wit, xdelta3, python3), in the folder.
    ProgramResult run(const std::vector<std::string>& arguments) const { return run_program(arguments, folder()); }

private:
    TempFolder temp_;
};

// For failure messages: the exit status and both streams.
std::ostream& operator<<(std::ostream& out, const ProgramResult& result);

// The code a run printed on its "Seed hash: " line when it has the code's form (two groups of five
// of A-Z and 2-9 without I and O), else "(no seed hash)": output checks then stand for its line.
std::string printed_seed_hash(const ProgramResult& result);

// The size of the file as the final lines of a run print it: "10,878,976 bytes".
std::string byte_count(const std::filesystem::path& file);

// Where two images first differ, for failure messages ("identical" when they do not).
std::string first_difference(const std::string& a, const std::string& b);

}  // namespace pebble::test
