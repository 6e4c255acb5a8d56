#pragma once

#include <span>
#include <string_view>

namespace pebble::service {

// The tables of every store, as migrations in order: a store at schema version N runs the
// migrations after the Nth, each in one transaction, and records the new version. Plain SQL that
// SQLite and PostgreSQL read alike.
std::span<const std::string_view> store_migrations();

inline constexpr std::string_view kSchemaVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";

}  // namespace pebble::service
