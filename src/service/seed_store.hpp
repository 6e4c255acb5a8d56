#pragma once

#include <optional>
#include <string_view>

#include "seed_record.hpp"

namespace pebble::service {

// Where seeds are kept. Implementations are safe to call from several threads at once, and
// several processes may share one store. Failures of the store are Errors naming it.
class SeedStore {
public:
    virtual ~SeedStore() = default;

    virtual std::optional<SeedRecord> find(std::string_view id) = 0;
    // Adds the record unless its id is taken (by anyone, also another process); false when taken.
    virtual bool add(const SeedRecord& record) = 0;
};

}  // namespace pebble::service
