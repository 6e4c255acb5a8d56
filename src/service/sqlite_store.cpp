/*
 * Keeps seed records in an SQLite file through a single connection. The constructor opens the
 * file, sets the lock wait and journal mode, migrates the schema and only then prepares the two
 * lasting statements, since preparing them needs the seeds table to exist. Later, find and add
 * take the mutex, bind values to their own statement, step it once and leave the reset to
 * StatementUse. Errors detected on the way are thrown by fail with SQLite's latest message.
 */
#include "sqlite_store.hpp"

#include <sqlite3.h>

#include <array>

#include "store_schema.hpp"
#include "util/error.hpp"

namespace pebble::service {

namespace {

constexpr int kBusyTimeoutMs = 5000;  // another process writing: wait this long, then fail

// Resets a statement when a use of it ends, however it ends.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // A statement left on a row would keep its read transaction open, so the reset ends it.
    // Clearing the bindings releases the copies SQLite made of the bound text.
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// Copies the text, because SQLite's pointer dies with the next step or reset. The length is asked
// for after the text, as fetching the text may convert the value, and it keeps embedded zero
// bytes. A NULL column gives an empty string.
std::string column_text(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

}  // namespace

void SqliteStore::StatementDeleter::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteStore::SqliteStore(const std::filesystem::path& file) : file_(file) {
    // NOMUTEX turns off SQLite's own locking of the connection, so threads depend on mutex_ in
    // find and add.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied first because closing frees it.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw Error("cannot open the seed database " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    try {
        execute("PRAGMA journal_mode=WAL");
        // In WAL mode a commit survives a crash of the process without a sync of each write.
        execute("PRAGMA synchronous=NORMAL");
        migrate();
        find_ = prepare("SELECT id, seed, commands, canonical_commands, version, created FROM seeds WHERE id = ?");
        add_ = prepare(
            "INSERT INTO seeds (id, seed, commands, canonical_commands, version, created) "
            "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the cleanup is repeated here.
        // The statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized statements.
        find_.reset();
        add_.reset();
        sqlite3_close(db_);
        throw;
    }
}

SqliteStore::~SqliteStore() {
    find_.reset();
    add_.reset();
    sqlite3_close(db_);
}

void SqliteStore::fail(const std::string& doing) const {
    // sqlite3_errmsg describes the latest call on the connection, so call this before making
    // another one.
    throw Error("seed database " + file_.string() + ": cannot " + doing + ": " + sqlite3_errmsg(db_));
}

SqliteStore::Statement SqliteStore::prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    // The length is passed because a string_view need not end in a zero. Only the first SQL
    // statement in the text is compiled, so each migration must be a single statement.
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        fail("prepare a query");
    return Statement(statement);
}

void SqliteStore::execute(std::string_view sql) {
    const Statement statement = prepare(sql);
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW) result = sqlite3_step(statement.get());
    if (result != SQLITE_DONE) fail("run \"" + std::string(sql) + "\"");
}

void SqliteStore::migrate() {
    // IMMEDIATE: two processes starting at once do not both run a migration.
    execute("BEGIN IMMEDIATE");
    try {
        execute(kSchemaVersionTable);
        const Statement current = prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
        if (sqlite3_step(current.get()) != SQLITE_ROW) fail("read the schema version");
        // An empty table reads as 0. With one migration, a new file goes from 0 to 1, and the next
        // start reads 1 and runs nothing. A negative number would turn huge in the cast and be
        // refused as newer.
        const auto version = static_cast<std::size_t>(sqlite3_column_int64(current.get(), 0));
        const auto migrations = store_migrations();
        if (version > migrations.size())
            throw Error("seed database " + file_.string() + " is of a newer schema (" + std::to_string(version) +
                        ") than this program knows (" + std::to_string(migrations.size()) + ")");
        for (std::size_t next = version; next < migrations.size(); ++next) execute(migrations[next]);
        if (version < migrations.size()) {
            execute("DELETE FROM schema_version");
            execute("INSERT INTO schema_version (version) VALUES (" + std::to_string(migrations.size()) + ")");
        }
        execute("COMMIT");
    } catch (...) {
        // Called directly rather than through execute, so that a failing rollback cannot replace
        // the error being rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<SeedRecord> SqliteStore::find(std::string_view id) {
    const std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = find_.get();
    // Declared after the lock, so it is destroyed first and the reset still happens under the
    // mutex.
    const StatementUse use(statement);
    sqlite3_bind_text(statement, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    const int result = sqlite3_step(statement);
    if (result == SQLITE_DONE) return std::nullopt;
    if (result != SQLITE_ROW) fail("look up a seed");
    // The column numbers follow the SELECT in the constructor, and the values must also match the
    // field order of SeedRecord.
    return SeedRecord{column_text(statement, 0), column_text(statement, 1), column_text(statement, 2),
                      column_text(statement, 3), column_text(statement, 4), column_text(statement, 5)};
}

bool SqliteStore::add(const SeedRecord& record) {
    const std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = add_.get();
    const StatementUse use(statement);
    // Same order as the column list of the INSERT; SQLite numbers its parameters from 1, hence i +
    // 1 below.
    const std::array<const std::string*, 6> values{
        &record.id, &record.seed, &record.commands, &record.canonical_commands, &record.version, &record.created};
    for (std::size_t i = 0; i < values.size(); ++i) {
        sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i]->data(), static_cast<int>(values[i]->size()),
                          SQLITE_TRANSIENT);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) fail("store a seed");
    // An id that is already taken inserts nothing, so the count is 0 and the result false, with
    // the old row kept. The count belongs to the connection, so it must be read before the lock is
    // released.
    return sqlite3_changes(db_) > 0;
}

}  // namespace pebble::service
