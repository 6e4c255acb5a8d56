/*
 * Keeps seeds in PostgreSQL over one connection, which the constructor opens, migrates and
 * prepares the statements on. find() and add() hold the mutex for the whole call, as the threads
 * share that connection. A transaction that is left before its commit is rolled back, so a failed
 * migration leaves the tables as they were.
 */
#include "postgres_store.hpp"

#include <pqxx/pqxx>
#include <regex>

#include "store_schema.hpp"
#include "util/error.hpp"

namespace pebble::service {

namespace {

// Two processes starting at once take turns at the migrations.
constexpr long long kMigrationLock = 0x5eed5;

// Turns "://app:pw@db" into "://app:***@db"; a URL with a user but no password does not match and
// comes back unchanged.
std::string without_password(const std::string& url) {
    return std::regex_replace(url, std::regex("://([^:@/]*):[^@/]*@"), "://$1:***@");
}

// Runs the body and turns a pqxx failure into an Error that names the database. Other exceptions
// pass through as they are, such as the Error migrate() throws for a newer schema.
template <typename Body>
auto in_database(const std::string& where, Body&& body) {
    try {
        return body();
    } catch (const pqxx::failure& failure) {
        throw Error("seed database " + where + ": " + failure.what());
    }
}

}  // namespace

PostgresStore::PostgresStore(const std::string& url) : where_(without_password(url)) {
    in_database(where_, [&] {
        connection_ = std::make_unique<pqxx::connection>(url);
        // PostgreSQL refuses to prepare a statement whose table does not exist, so the migrations
        // have to run first.
        migrate();
        connection_->prepare(
            "find", "SELECT id, seed, commands, canonical_commands, version, created FROM seeds WHERE id = $1");
        connection_->prepare("add",
                             "INSERT INTO seeds (id, seed, commands, canonical_commands, version, created) "
                             "VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (id) DO NOTHING");
        return 0;
    });
}

PostgresStore::~PostgresStore() = default;

void PostgresStore::migrate() {
    pqxx::work work(*connection_);
    // The lock lasts until this transaction ends. A second process waits here and then reads the
    // version the first one committed.
    work.exec("SELECT pg_advisory_xact_lock(" + std::to_string(kMigrationLock) + ")");
    work.exec(std::string(kSchemaVersionTable));
    const auto version = work.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0].as<std::size_t>();
    const auto migrations = store_migrations();
    if (version > migrations.size())
        throw Error("seed database " + where_ + " is of a newer schema (" + std::to_string(version) +
                    ") than this program knows (" + std::to_string(migrations.size()) + ")");
    // The stored version is the number of migrations applied, and so the index of the next one: at
    // version 2 of 3, migrations[2] alone runs and 3 is stored.
    for (std::size_t next = version; next < migrations.size(); ++next) work.exec(std::string(migrations[next]));
    if (version < migrations.size()) {
        work.exec("DELETE FROM schema_version");
        work.exec("INSERT INTO schema_version (version) VALUES (" + std::to_string(migrations.size()) + ")");
    }
    work.commit();
}

std::optional<SeedRecord> PostgresStore::find(std::string_view id) {
    const std::lock_guard lock(mutex_);
    return in_database(where_, [&]() -> std::optional<SeedRecord> {
        pqxx::work work(*connection_);
        const pqxx::result rows = work.exec_prepared("find", std::string(id));
        // The result holds its rows on the client side, so they can still be read after the
        // commit.
        work.commit();
        if (rows.empty()) return std::nullopt;
        const auto& row = rows[0];
        return SeedRecord{row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(),
                          row[3].as<std::string>(), row[4].as<std::string>(), row[5].as<std::string>()};
    });
}

bool PostgresStore::add(const SeedRecord& record) {
    const std::lock_guard lock(mutex_);
    return in_database(where_, [&] {
        pqxx::work work(*connection_);
        const pqxx::result done = work.exec_prepared("add", record.id, record.seed, record.commands,
                                                     record.canonical_commands, record.version, record.created);
        work.commit();
        // ON CONFLICT inserts nothing when the id is taken, which shows here as zero affected
        // rows.
        return done.affected_rows() > 0;
    });
}

}  // namespace pebble::service
