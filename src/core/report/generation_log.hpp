#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "report/fighter_values.hpp"
#include "util/partial_file.hpp"
#include "util/stop_check.hpp"
#include "util/text_output.hpp"

namespace pebble {

// The log beside an image: a final ".iso" (any case) becomes ".json"; any other name gets
// ".json" appended, so the log never lands on the image itself.
std::filesystem::path log_path(const std::filesystem::path& image);

// How the log writes each value; the spoiler page shows values the same way, so a value it marks
// as changed is one whose text in the log would change.
nlohmann::ordered_json attribute_value_json(const AttributeValues& attribute);
nlohmann::ordered_json frame_speed_json(const Number& multiplier);
// A record's values in the log's order without its tags: a hitbox's fields and then its power
// rating, a throw's fields.
std::vector<nlohmann::ordered_json> hitbox_values(const RecordValues& hitbox);
std::vector<nlohmann::ordered_json> throw_values(const RecordValues& record);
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

// Writes the log's text into `out` as it is made: every fighter's attribute values and moves,
// keyed by names in the model's orders, then "Seed Hash" and "Run". `stop` is called before each
// fighter.
void write_log(TextOutput& out, const std::string& seed_hash, const LogRun& run,
               const std::vector<FighterValues>& fighters, const StopCheck& stop = {});

class JsonWriter;

// The log for the image at `image`, written in `folder` (the image's own partial folder) in two
// goes: the fighters as soon as their values are final, so that the run need not keep them while
// the image is written, and "Seed Hash" and "Run" behind them once the image has given the seed
// hash. It takes its place beside the image on `commit`, once the image itself is in place.
class LogFile {
public:
    LogFile(const std::filesystem::path& image, std::shared_ptr<PartialFolder> folder);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // `stop` is called before each fighter.
    void write_fighters(const std::vector<FighterValues>& fighters, const StopCheck& stop = {});
    // Writes the rest and closes the file.
    PartialFile finish(const std::string& seed_hash, const LogRun& run);

private:
    PartialFile file_;
    TextOutput out_;
    std::unique_ptr<JsonWriter> json_;
};

}  // namespace pebble
