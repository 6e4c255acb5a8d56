/*
 * Checks the constant roster table itself, without loading a fighter: its order, the uniqueness of
 * its keys, the alignment of its offsets and the lookup by archive name. Loaded fighters follow
 * the order of these rows, so an inserted row shifts the indexes behind it.
 */
#include "fighters/roster.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pebble {
namespace {

TEST(Roster, LoadOrderIsTheAlphabeticalOrderOfTheDescriptors) {
    EXPECT_EQ(kRoster.front().name, "Bowser");
    EXPECT_EQ(kRoster.back().name, "Zelda");
    // The strict comparison also rejects two rows with equal descriptors.
    for (std::size_t i = 1; i < kRoster.size(); ++i)
        EXPECT_LT(kRoster[i - 1].descriptor, kRoster[i].descriptor) << "row " << i + 1;
}

TEST(Roster, ArchivesAreDistinctAndOnlyPopoAndNanaShareAnId) {
    std::set<std::string_view> archives;
    std::set<int> ids;
    for (const RosterEntry& entry : kRoster) {
        EXPECT_TRUE(archives.insert(entry.archive).second) << entry.archive;
        // Nana is left out because she shares Popo's id, which is checked separately below.
        if (entry.name != "Nana") {
            EXPECT_TRUE(ids.insert(entry.fighter_id).second) << entry.name;
        }
    }
    EXPECT_EQ(find_roster_entry_by_archive("PlNn.dat")->fighter_id,
              find_roster_entry_by_archive("PlPp.dat")->fighter_id);
}

TEST(Roster, BlocksAreWholeWordsAndLookupFindsRows) {
    for (const RosterEntry& entry : kRoster) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(entry.special_block_size % 4, 0u);
        for (const ArticleBlock& article : entry.articles) {
            EXPECT_EQ(article.offset % 4, 0u);
            EXPECT_EQ(article.size % 4, 0u);
        }
        for (const ProjectileSlot& slot : entry.projectiles) EXPECT_EQ(slot.file_offset % 4, 0u);
        // Comparing addresses proves that the lookup returns the table's own row, not a copy.
        EXPECT_EQ(find_roster_entry_by_archive(entry.archive), &entry);
    }
    // An archive outside the roster gives null.
    EXPECT_EQ(find_roster_entry_by_archive("PlCo.dat"), nullptr);
    const RosterEntry& samus = *find_roster_entry_by_archive("PlSs.dat");
    EXPECT_EQ(samus.special_block_size, 212u);
    ASSERT_EQ(samus.projectiles.size(), 4u);
    EXPECT_FALSE(samus.projectiles[0].tagged);
    EXPECT_TRUE(samus.projectiles[1].tagged);
}

}  // namespace
}  // namespace pebble
