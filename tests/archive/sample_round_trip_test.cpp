// Every synthetic fighter archive loads, decodes and writes back byte for byte.
#include <gtest/gtest.h>

#include "archive/test_archive.hpp"
#include "events/event_registry.hpp"
#include "fighter_archive.hpp"
#include "fighters/fighter_dat.hpp"
#include "fighters/roster.hpp"

namespace pebble {
namespace {

// Proves decoding by its reverse: each script is decoded into events, written back over its own
// bytes, and the file is compared with an untouched copy. A detail lost in decoding shows up as a
// changed byte.
TEST(SampleArchives, EveryScriptDecodesAndWritesBackUnchanged) {
    for (const RosterEntry& entry : kRoster) {
        for (const std::uint32_t variant : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << entry.archive << " variant " << variant);
            const Bytes original = sample::fighter_archive(entry.archive, variant);
            const SharedBytes file = test::share(original);
            test::MessageLog messages;
            FighterDat dat(std::string(entry.archive), file, messages.sink());
            // Filled by get_subactions below. A new one for each archive keeps hitboxes of an
            // earlier archive from satisfying the check that some were found.
            EventRegistry registry;

            const std::vector<Subaction> subactions = dat.get_subactions(registry);
            EXPECT_GT(subactions.size(), 286u);
            EXPECT_GE(dat.get_attribute_data().size(), 384u);
            EXPECT_EQ(dat.get_special_attribute_data(entry.special_block_size).size(), entry.special_block_size);
            EXPECT_EQ(dat.get_article_data(entry.articles).size(), entry.articles.size());
            EXPECT_FALSE(registry.all_hitboxes.empty());

            // The table entries are joined in the order get_subactions returned them, because
            // write_subaction_data takes the table as one run of bytes.
            Bytes entries;
            for (const Subaction& subaction : subactions) {
                subaction.write_events(dat.live_data_block());
                entries.insert(entries.end(), subaction.data.begin(), subaction.data.end());
            }
            dat.write_subaction_data(entries);
            EXPECT_EQ(*file, original);
            // Equal bytes are not enough: a soft failure reported on the way also fails the test.
            EXPECT_TRUE(messages.lines.empty());
        }
    }
}

}  // namespace
}  // namespace pebble
