/*
 * Checks the names track_name gives music files: category, number within it, "intense" for the
 * second of two files sharing a number, then the file name; a file it doesn't know keeps its bare
 * name.
 */
#include "music/track_name.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace pebble::test {
namespace {

TEST(TrackName, NamesTheCategoryThePlaceInItAndTheFile) {
    const std::pair<const char*, const char*> cases[] = {
        {"hyaku.hps", "battlefield track 1 (hyaku.hps)"},
        {"sp_zako.hps", "battlefield track 3 (sp_zako.hps)"},
        {"inis2_01.hps", "chiptune track 2 (inis2_01.hps)"},
        {"inis2_02.hps", "chiptune track 2, intense (inis2_02.hps)"},
        {"kraid.hps", "depths track 1 (kraid.hps)"},
        {"unknown.hps", "unknown.hps"},
    };
    for (const auto& [file, name] : cases) EXPECT_EQ(track_name(file), name) << file;
}

}  // namespace
}  // namespace pebble::test
