#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "run/program.hpp"

namespace pebble::test {

// The emulator's own image checker and converter, Debian's /usr/games/dolphin-tool (package
// dolphin-emu); nullopt where it is not installed.
std::optional<std::filesystem::path> dolphin_tool();

// Skips the calling test, with the reason, where dolphin-tool is missing.
#define SKIP_WITHOUT_DOLPHIN_TOOL()                                                                         \
    do {                                                                                                    \
        if (!::pebble::test::dolphin_tool()) {                                                              \
            GTEST_SKIP() << "dolphin-tool is not installed (scripts/install-deps.sh installs dolphin-emu)"; \
        }                                                                                                   \
    } while (false)

struct DolphinProblem {
    std::string severity;  // "Low", "Medium", "High"
    std::string summary;
};

// What `dolphin-tool verify` says of an image.
struct DolphinVerdict {
    ProgramResult run;
    std::vector<DolphinProblem> problems;
};

// The one problem a good output of ours may have: the image ends at its last file, rounded up to
// 32,768 bytes, not at the size of a pressed disc.
bool is_unusual_size_note(const DolphinProblem& problem);

// Checks `image` as the emulator reads it; Dolphin's user folder is kept in `work` so that no
// test writes into the home folder.
DolphinVerdict dolphin_verify(const std::filesystem::path& image, const std::filesystem::path& work);

// Converts `in` to `format` (iso, gcz, wia, rvz) at `out`.
ProgramResult dolphin_convert(const std::string& format, const std::filesystem::path& in,
                              const std::filesystem::path& out, const std::filesystem::path& work);

std::ostream& operator<<(std::ostream& out, const DolphinVerdict& verdict);

}  // namespace pebble::test
