/*
 * Runs dolphin-tool as a child process and turns its printed report into data that tests can
 * assert on. A check passes the run's output to the parser and keeps the raw result beside the
 * problems found; a conversion returns the raw result alone. Both dereference the optional path of
 * the tool without a test of their own, so the caller must first have passed
 * SKIP_WITHOUT_DOLPHIN_TOOL().
 */
#include "support/dolphin_tool.hpp"

#include <unistd.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string_view>

namespace pebble::test {
namespace {

constexpr std::string_view kSeverity = "Severity: ";
constexpr std::string_view kSummary = "Summary: ";

// `verify` lists each problem as a "Severity:" line followed by its "Summary:" line.
std::vector<DolphinProblem> parse_problems(const std::string& report) {
    std::vector<DolphinProblem> problems;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(kSeverity)) {
            // The summary stays empty until its line arrives: "Severity: Low" then "Summary: X"
            // gives {"Low", "X"}. A summary line before the first severity has no problem to join
            // and is dropped.
            problems.push_back({line.substr(kSeverity.size()), ""});
        } else if (line.starts_with(kSummary) && !problems.empty()) {
            problems.back().summary = line.substr(kSummary.size());
        }
    }
    return problems;
}

std::filesystem::path user_folder(const std::filesystem::path& work) { return work / "dolphin-user"; }

}  // namespace

std::optional<std::filesystem::path> dolphin_tool() {
    // Tried before PATH, so the packaged tool is found even where /usr/games is not on PATH.
    const std::filesystem::path debian = "/usr/games/dolphin-tool";
    if (::access(debian.c_str(), X_OK) == 0) return debian;
    if (const char* path = std::getenv("PATH")) {
        std::istringstream folders(path);
        for (std::string folder; std::getline(folders, folder, ':');) {
            const std::filesystem::path candidate = std::filesystem::path(folder) / "dolphin-tool";
            // An empty PATH entry would make the candidate a bare relative "dolphin-tool", looked
            // up in the working directory, so it is passed over.
            if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
    }
    return std::nullopt;
}

bool is_unusual_size_note(const DolphinProblem& problem) {
    // Only the start of the summary is compared, so Dolphin may add further text after that
    // sentence.
    return problem.severity == "Low" && problem.summary.starts_with("This disc image has an unusual size.");
}

DolphinVerdict dolphin_verify(const std::filesystem::path& image, const std::filesystem::path& work) {
    DolphinVerdict verdict;
    // The image path is made absolute against this process's working directory, so it names the
    // same file wherever the tool runs.
    verdict.run = run_program({dolphin_tool()->string(), "verify", "-u", user_folder(work).string(), "-i",
                               std::filesystem::absolute(image).string()},
                              work);
    verdict.problems = parse_problems(verdict.run.out);
    return verdict;
}

ProgramResult dolphin_convert(const std::string& format, const std::filesystem::path& in,
                              const std::filesystem::path& out, const std::filesystem::path& work) {
    std::vector<std::string> command{dolphin_tool()->string(),
                                     "convert",
                                     "-u",
                                     user_folder(work).string(),
                                     "-f",
                                     format,
                                     "-i",
                                     std::filesystem::absolute(in).string(),
                                     "-o",
                                     std::filesystem::absolute(out).string()};
    // Block sizes Dolphin accepts (WIA only multiples of 2 MiB); WIA is left uncompressed, which is quick.
    const std::map<std::string, std::vector<std::string>> settings{
        {"gcz", {"-b", "32768"}},
        {"wia", {"-b", "2097152", "-c", "none"}},
        {"rvz", {"-b", "131072", "-c", "zstd", "-l", "5"}},
    };
    // "iso" has no entry and runs with no extra arguments; "gcz" gains "-b 32768" at the end of
    // the command.
    if (const auto found = settings.find(format); found != settings.end()) {
        command.insert(command.end(), found->second.begin(), found->second.end());
    }
    return run_program(command, work);
}

// GoogleTest prints a verdict through this operator when an assertion fails.
std::ostream& operator<<(std::ostream& out, const DolphinVerdict& verdict) {
    out << "dolphin-tool verify: exit " << verdict.run.exit_code;
    if (verdict.problems.empty()) out << ", no problem";
    for (const DolphinProblem& problem : verdict.problems) out << "\n  " << problem.severity << ": " << problem.summary;
    if (!verdict.run.err.empty()) out << "\n  stderr: " << verdict.run.err;
    return out;
}

}  // namespace pebble::test
