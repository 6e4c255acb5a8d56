/*
 * Checks that seed records survive closing and reopening the database file, that a repeated id is
 * refused without touching the first record, and that opening a non-database file throws.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "sqlite_store.hpp"
#include "support/temp_folder.hpp"
#include "util/error.hpp"

namespace pebble::test {
namespace {

TEST(SqliteStoreTest, SeedsOutliveTheStoreAndAnIdIsTakenOnce) {
    const TempFolder folder;
    // The seed text holds a quote and SQL, so it comes back whole only if it is stored as data and
    // not run as part of a statement.
    const service::SeedRecord record{"abcdefghij", "x'); DROP TABLE seeds;--", "|a|", "[]", "1.0", "now"};
    {
        // The inner scope destroys this store before the file is reopened, so the later find has
        // to read what reached the disk.
        service::SqliteStore store(folder / "seeds.sqlite");
        EXPECT_TRUE(store.add(record));
        EXPECT_FALSE(store.add({"abcdefghij", "other", "|b|", "[]", "1.0", "later"}));
    }
    service::SqliteStore reopened(folder / "seeds.sqlite");
    const auto found = reopened.find("abcdefghij");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->seed, record.seed);
    EXPECT_EQ(found->created, "now");
    EXPECT_FALSE(reopened.find("abcdefghik"));
}

TEST(SqliteStoreTest, AFileThatIsNoDatabaseIsAnErrorNamingIt) {
    const TempFolder folder;
    // The temporary stream closes at the end of this statement, so all 4096 bytes are in the file
    // before the store opens it.
    std::ofstream(folder / "seeds.sqlite") << std::string(4096, 'x');
    try {
        service::SqliteStore store(folder / "seeds.sqlite");
        FAIL() << "opened";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find((folder / "seeds.sqlite").string()), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace pebble::test
