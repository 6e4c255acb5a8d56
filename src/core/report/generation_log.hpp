#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "report/fighter_values.hpp"
#include "util/partial_file.hpp"
#include "util/stop_check.hpp"

namespace pebble {

// The log beside an image: a final ".iso" (any case) becomes ".json"; any other name gets
// ".json" appended, so the log never lands on the image itself.
std::filesystem::path log_path(const std::filesystem::path& image);

// Every fighter's attribute values and moves, keyed by names, in the model's orders.
nlohmann::ordered_json log_document(const std::vector<FighterValues>& fighters, const StopCheck& stop = {});

// How the log writes each value; the spoiler page shows values the same way, so a value it marks
// as changed is one whose text in the log would change.
nlohmann::ordered_json attribute_value_json(const AttributeValues& attribute);
nlohmann::ordered_json frame_speed_json(const Number& multiplier);
nlohmann::ordered_json hitbox_json(const RecordValues& hitbox);  // with "Tags" and "Power Rating"
nlohmann::ordered_json throw_json(const RecordValues& record);   // with "Tags"
// A move's name (bytes of the script) as text: each non-ASCII byte read as Latin-1.
std::string name_text(const std::string& bytes);

// What ties a log to its game, in the log's last member ("Run").
struct LogRun {
    std::string version;
    std::string seed;
    std::string commands;                // the command string the run read (built from the flagset for a flagset run)
    std::optional<std::string> flagset;  // one that repeats the game, if any
    std::string no_flagset;              // else why there is none
    // Build-code mode: the patch written and the clean image it turns into the output.
    std::optional<std::string> patch;
    std::optional<std::string> clean_image;
};

// Writes the log for the image at `image` beside its place; it takes that place on `commit`, once
// the image itself is in place. Behind the fighters come "Seed Hash" and then "Run", so the
// fighters' members read as they always did. It is written in `folder`, the image's own partial
// folder; `stop` is called as it is made.
PartialFile make_log(const std::filesystem::path& image, const std::string& seed_hash, const LogRun& run,
                     const std::vector<FighterValues>& fighters, std::shared_ptr<PartialFolder> folder,
                     const StopCheck& stop = {});

}  // namespace pebble
