// The core library's folders form layers: a source includes only headers of its own folder or of a
// lower layer, so no lower part ever depends on a higher one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_paths.hpp"

namespace pebble {
namespace {

// A folder directly under src/core and its height in the stack. An include is allowed only towards
// a strictly smaller level.
struct Layer {
    std::string_view folder;
    int level;
};

// Folders on one level may not include each other either.
constexpr Layer kLayers[] = {
    {"platform", 0}, {"util", 1},  {"disc", 2},   {"archive", 3}, {"events", 4}, {"fighters", 5}, {"gecko", 6},
    {"colors", 6},   {"music", 6}, {"engine", 7}, {"flagset", 8}, {"report", 8}, {"run", 9},
};

const std::filesystem::path kCore = std::filesystem::path(test::kTestsDir) / ".." / "src" / "core";

// Returns a pointer into kLayers, valid for the whole run, or null for a folder the table doesn't
// list.
const Layer* layer_of(std::string_view folder) {
    const auto found = std::ranges::find(kLayers, folder, &Layer::folder);
    return found == std::end(kLayers) ? nullptr : &*found;
}

// A new folder under src/core needs its own row in kLayers before this passes; plain files lying
// beside the folders are skipped.
TEST(CoreLayers, EveryFolderHasALayer) {
    for (const auto& entry : std::filesystem::directory_iterator(kCore)) {
        if (!entry.is_directory()) continue;
        EXPECT_NE(layer_of(entry.path().filename().string()), nullptr) << entry.path();
    }
}

TEST(CoreLayers, NoSourceIncludesAHigherOrSideFolder) {
    // Captures the text before the first slash of a quoted include; angle-bracket includes and
    // quoted names without a folder don't match.
    const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    std::vector<std::string> upward;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kCore)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp")) continue;
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), kCore);
        // The first path component decides, so a source in a nested subfolder counts for its top
        // folder.
        const Layer* own = layer_of(relative.begin()->string());
        ASSERT_NE(own, nullptr) << relative;
        std::ifstream file(entry.path());
        std::string line;
        std::smatch match;
        while (std::getline(file, line)) {
            if (!std::regex_search(line, match, include) || match[1].str() == own->folder) continue;
            const Layer* target = layer_of(match[1].str());
            // Equal levels count as a violation: gecko including colors gives 6 >= 6 and is
            // listed, while report including engine gives 7 < 8 and passes. An unlisted target is
            // reported too.
            if (target == nullptr || target->level >= own->level) upward.push_back(relative.string() + ": " + line);
        }
    }
    EXPECT_TRUE(upward.empty()) << ::testing::PrintToString(upward);
}

}  // namespace
}  // namespace pebble
