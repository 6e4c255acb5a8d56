#pragma once

#include <string>

#include "seed_store.hpp"
#include "seed_submission.hpp"

namespace pebble::service {

inline constexpr std::size_t kIdLength = 10;     // 50 bits: a collision is a rare event, not a daily one
inline constexpr std::size_t kMaxIdLength = 52;  // the whole SHA-256, for when shorter ones are taken

// The first `length` letters (a–z, 2–7) of the SHA-256 over the seed and the commands, each
// preceded by its length so that no two pairs share an input.
std::string seed_id(const SeedSubmission& submission, std::size_t length = kIdLength);

// Stores the submission and returns its id. The same seed and commands always get the same id,
// so a retried request never makes a second entry; an id another game holds is lengthened.
// `created` is the time to store with a new entry.
std::string file_seed(SeedStore& store, const SeedSubmission& submission, const std::string& created);

}  // namespace pebble::service
