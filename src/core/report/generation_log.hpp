#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fighters/fighter.hpp"
#include "util/partial_file.hpp"

namespace pebble {

// The log beside an image: a final ".iso" (any case) becomes ".json"; any other name gets
// ".json" appended, so the log never lands on the image itself.
std::filesystem::path log_path(const std::filesystem::path& image);

// Every fighter's final attribute values and moves, keyed by names, in the model's orders.
nlohmann::ordered_json log_document(const std::vector<Fighter>& fighters);

// Writes the log for the image at `image` beside its place; it takes that place on `commit`, once
// the image itself is in place. The seed is not part of the log; its hash is, as the last member
// ("Seed Hash"), so the fighters' members read as they always did.
// It is written in `folder`, the image's own partial folder.
PartialFile make_log(const std::filesystem::path& image, const std::string& seed_hash,
                     const std::vector<Fighter>& fighters, std::shared_ptr<PartialFolder> folder);

}  // namespace pebble
