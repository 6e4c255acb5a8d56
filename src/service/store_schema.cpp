/*
 * Lists the schema migrations by position; add new ones at the end, since a store at version 1
 * skips the first.
 */
#include "store_schema.hpp"

#include <array>

namespace pebble::service {

namespace {

constexpr std::array<std::string_view, 1> kMigrations{
    "CREATE TABLE seeds (id TEXT PRIMARY KEY, seed TEXT NOT NULL, commands TEXT NOT NULL, "
    "canonical_commands TEXT NOT NULL, version TEXT NOT NULL, created TEXT NOT NULL)",
};

}  // namespace

std::span<const std::string_view> store_migrations() { return kMigrations; }

}  // namespace pebble::service
