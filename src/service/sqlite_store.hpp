#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "seed_store.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace pebble::service {

// Seeds in one SQLite file, in write-ahead-log mode so readers never wait for the writer; other
// processes may open the same file. Every query is a prepared statement made once.
class SqliteStore : public SeedStore {
public:
    // Opens or creates the file and brings its tables to the current schema.
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<SeedRecord> find(std::string_view id) override;
    bool add(const SeedRecord& record) override;

private:
    struct StatementDeleter {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    Statement prepare(std::string_view sql);
    void execute(std::string_view sql);
    void migrate();
    [[noreturn]] void fail(const std::string& doing) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;  // one connection, one statement at a time
    Statement find_;
    Statement add_;
};

}  // namespace pebble::service
