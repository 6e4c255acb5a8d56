/*
 * Sets up a sample folder, runs the program in it under the tests' own user or an unprivileged
 * one, and turns results into text for checks and failure messages. The variants of cli only
 * assemble a command and pass it to run.
 */
#include "run/sample_run.hpp"

#include <unistd.h>

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "sample_disc.hpp"
#include "support/program_paths.hpp"

namespace pebble::test {

SampleRun::SampleRun(std::uint32_t variant, bool music) : SampleRun(sample::SampleOptions{variant, 0, music}) {}

// temp_ is constructed before this body runs, so the folder can already be filled.
SampleRun::SampleRun(const sample::SampleOptions& options) { sample::write_working_folder(folder(), options); }

ProgramResult SampleRun::cli(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{kCliPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run(command);
}

namespace {

constexpr uid_t kUnprivilegedId = 65534;

}  // namespace

ProgramResult SampleRun::cli_as_user(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command;
    // Root bypasses permission bits, so a case that depends on them needs setpriv to drop the
    // user, the group and the supplementary groups first.
    if (::geteuid() == 0) {
        const std::string id = std::to_string(kUnprivilegedId);
        command = {"setpriv", "--reuid", id, "--regid", id, "--clear-groups"};
    }
    command.push_back(kCliPath);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return run(command);
}

void SampleRun::hand_to_user() const {
    if (::geteuid() != 0) return;
    const auto hand = [](const std::filesystem::path& path) {
        // lchown changes a link itself and not its target, which may lie outside the folder.
        if (::lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
            throw std::runtime_error("cannot hand " + path.string() + " to the unprivileged user");
        }
    };
    // The recursive iterator yields only what is inside the folder, so the folder itself is handed
    // over separately.
    hand(folder());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder())) hand(entry.path());
}

std::ostream& operator<<(std::ostream& out, const ProgramResult& result) {
    return out << "exit " << result.exit_code << "\nstdout: " << result.out << "\nstderr: " << result.err;
}

std::string printed_seed_hash(const ProgramResult& result) {
    // The dash and the closing newline are part of the pattern, so a group with a sixth character
    // does not match.
    static const std::regex line("Seed hash: ([A-HJ-NP-Z2-9]{5}-[A-HJ-NP-Z2-9]{5})\n");
    std::smatch found;
    return std::regex_search(result.out, found, line) ? found[1].str() : "(no seed hash)";
}

std::string byte_count(const std::filesystem::path& file) {
    const std::string digits = std::to_string(std::filesystem::file_size(file));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 10878976 has eight
        // digits, so commas come before indexes 2 and 5, giving 10,878,976. The test for i > 0
        // spares 512 a leading comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped + " bytes";
}

std::string first_difference(const std::string& a, const std::string& b) {
    // With four iterators mismatch stops at the end of the shorter string, so "abc" against "abcd"
    // is reported as differing at byte 3, with lengths 3 and 4.
    const auto [at_a, at_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (at_a == a.end() && at_b == b.end()) return "identical";
    return "first difference at byte " + std::to_string(at_a - a.begin()) + " (lengths " + std::to_string(a.size()) +
           " and " + std::to_string(b.size()) + ")";
}

}  // namespace pebble::test
