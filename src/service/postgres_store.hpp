#pragma once

#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <string>

#include "seed_store.hpp"

namespace pebble::service {

// Seeds in a PostgreSQL database that several service processes share, on several machines.
// Every query is a prepared statement.
class PostgresStore : public SeedStore {
public:
    // Connects to `url` (postgresql://user@host:port/database) and brings the tables to the
    // current schema; Error naming the database when it cannot.
    explicit PostgresStore(const std::string& url);
    ~PostgresStore() override;

    std::optional<SeedRecord> find(std::string_view id) override;
    bool add(const SeedRecord& record) override;

private:
    void migrate();

    std::string where_;  // the URL without its password, for messages
    std::mutex mutex_;   // one connection, one transaction at a time
    std::unique_ptr<pqxx::connection> connection_;
};

}  // namespace pebble::service
