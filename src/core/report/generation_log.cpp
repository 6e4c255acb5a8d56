#include "report/generation_log.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>

#include "events/elements.hpp"
#include "util/json_dump.hpp"
#include "util/output_set.hpp"

namespace pebble {

namespace {

using Json = nlohmann::ordered_json;

// Nearest value with at most four decimals, ties to even on the exact stored value: printf
// rounds the exact binary value, and reading the text back gives the nearest double.
double round4(double value) {
    // The largest double needs 309 digits before the point; with sign, point, four decimals and
    // the ending null that is 316 characters, so nothing is cut off.
    char text[400];
    std::snprintf(text, sizeof text, "%.4f", value);
    return std::strtod(text, nullptr);
}

// A number keeps its kind: a whole number stays whole, a real stays a real even when it comes
// out whole after rounding (2.0, not 2).
Json number(const Number& value) {
    if (!value.is_real()) return value.as_whole();
    return round4(value.as_double());
}

// {"<prefix>0": entry(first), "<prefix>1": ...}; {} when there are none.
template <typename Records, typename Entry>
void write_numbered(JsonWriter& json, const Records& records, std::string_view prefix, Entry entry) {
    json.open_object();
    std::string key(prefix);
    for (std::size_t i = 0; i < records.size(); ++i) {
        key.resize(prefix.size());
        key += std::to_string(i);
        json.key(key);
        entry(records[i]);
    }
    json.close();
}

// A record as the log writes it: its values under their labels, the tags behind the fields, and
// behind them whatever values are left (a hitbox's power rating).
void write_record(JsonWriter& json, const RecordValues& record, const std::vector<Json>& values, std::size_t fields) {
    json.open_object();
    for (std::size_t i = 0; i < fields; ++i) {
        json.key(log_label(kHitboxLogFields[i]));
        json.value(values[i]);
    }
    json.key("Tags");
    json.text_list(record.tags);
    if (values.size() > fields) {
        json.key("Power Rating");
        json.value(values.back());
    }
    json.close();
}

void write_move(JsonWriter& json, const MoveValues& move) {
    json.open_object();
    json.key("Friendly Name");
    json.text(move.friendly_name);
    json.key("Frame Speed Multiplier");
    json.value(frame_speed_json(move.frame_speed));
    json.key("Tags");
    json.text_list(move.tags);
    json.key("Hitboxes");
    write_numbered(json, move.hitboxes, "hitbox", [&](const RecordValues& hitbox) {
        write_record(json, hitbox, hitbox_values(hitbox), std::size(kHitboxLogFields));
    });
    json.key("Throws");
    write_numbered(json, move.throws, "throw", [&](const RecordValues& record) {
        write_record(json, record, throw_values(record), kThrowLogFields);
    });
    json.key("GFX");
    write_numbered(json, move.gfx, "gfx", [&](std::uint64_t id) { json.value(id); });
    json.key("SFX");
    write_numbered(json, move.sfx, "sfx", [&](std::uint64_t id) { json.value(id); });
    json.key("Auras");
    write_numbered(json, move.auras, "aura", [&](const std::string& name) { json.text(name); });
    json.close();
}

// The members that tie the log to its game.
Json run_members(const LogRun& run) {
    Json members = {{"Program Version", run.version}, {"Seed", run.seed}, {"Commands", run.commands}};
    if (run.flagset) {
        members["Flagset"] = *run.flagset;
    } else {
        members["Flagset"] = nullptr;
        members["No Flagset"] = run.no_flagset;
    }
    if (run.patch) members["Patch"] = *run.patch;
    if (run.clean_image) members["Patched Against"] = *run.clean_image;
    return members;
}

// The members of an object filled by name, as assigning them one by one leaves them: each name
// once, in the place it first took, holding the last item of that name.
template <typename Item, typename Name>
std::vector<std::pair<std::string, const Item*>> last_of_each_name(const std::vector<Item>& items, Name name) {
    std::vector<std::pair<std::string, const Item*>> members;
    std::unordered_map<std::string, std::size_t> places;
    for (const Item& item : items) {
        std::string key = name(item);
        const auto [at, added] = places.try_emplace(key, members.size());
        if (added) {
            members.emplace_back(std::move(key), &item);
        } else {
            members[at->second].second = &item;
        }
    }
    return members;
}

void write_fighter(JsonWriter& json, const FighterValues& fighter) {
    json.open_object();
    json.key("Attributes");
    json.open_object();
    for (const auto& [name, attribute] :
         last_of_each_name(fighter.attributes, [](const AttributeValues& item) { return item.name; })) {
        json.key(name);
        json.value(Json{{"Value", attribute_value_json(*attribute)}, {"Tags", attribute->tags}});
    }
    json.close();
    json.key("Subactions");
    json.open_object();
    for (const auto& [name, move] :
         last_of_each_name(fighter.moves, [](const MoveValues& item) { return name_text(item.name); })) {
        json.key(name);
        write_move(json, *move);
    }
    json.close();
    json.close();
}

}  // namespace

// Script names are bytes; each non-ASCII byte is read as the Latin-1 character of that value so
// the log stays valid text.
std::string name_text(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            text += static_cast<char>(c);
        } else {
            // Two bytes of UTF-8 hold the character: 0xE9 gives 0xC3 and 0xA9.
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

Json attribute_value_json(const AttributeValues& attribute) {
    // An integer attribute must fit in 32 unsigned bits, as the cast from double is undefined
    // outside that range. A value of 3 is written as 3 when the flag is set and as 3.0 when it is
    // not.
    return attribute.integer ? Json(static_cast<std::uint32_t>(attribute.value)) : Json(round4(attribute.value));
}

Json frame_speed_json(const Number& multiplier) { return number(multiplier); }

std::vector<Json> hitbox_values(const RecordValues& hitbox) {
    std::vector<Json> values;
    values.reserve(std::size(kHitboxLogFields) + 1);
    for (std::size_t i = 0; i < std::size(kHitboxLogFields); ++i)
        values.push_back(kHitboxLogFields[i] == "element" ? Json(element_name(hitbox.fields[i]))
                                                          : Json(hitbox.fields[i]));
    values.push_back(hitbox.power_rating);
    return values;
}

std::vector<Json> throw_values(const RecordValues& record) {
    return std::vector<Json>(record.fields.begin(), record.fields.begin() + kThrowLogFields);
}

std::filesystem::path log_path(const std::filesystem::path& image) { return companion_path(image, ".json"); }

namespace {

// The log's opening and its fighters, up to where the seed hash goes.
void write_fighters(JsonWriter& json, const std::vector<FighterValues>& fighters, const StopCheck& stop) {
    json.open_object();
    for (const auto& [name, fighter] :
         last_of_each_name(fighters, [](const FighterValues& item) { return item.name; })) {
        if (stop) stop();
        json.key(name);
        write_fighter(json, *fighter);
    }
}

void write_ending(JsonWriter& json, const std::string& seed_hash, const LogRun& run) {
    json.key("Seed Hash");
    json.value(seed_hash);
    json.key("Run");
    json.value(run_members(run));
    json.close();
}

}  // namespace

void write_log(TextOutput& out, const std::string& seed_hash, const LogRun& run,
               const std::vector<FighterValues>& fighters, const StopCheck& stop) {
    JsonWriter json(out, JsonForm::log);
    write_fighters(json, fighters, stop);
    write_ending(json, seed_hash, run);
}

LogFile::LogFile(const std::filesystem::path& image, std::shared_ptr<PartialFolder> folder)
    : file_(log_path(image), "the log", std::move(folder)),
      out_([this](std::string_view text) {
          file_.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
      }),
      json_(std::make_unique<JsonWriter>(out_, JsonForm::log)) {}

LogFile::~LogFile() = default;

void LogFile::write_fighters(const std::vector<FighterValues>& fighters, const StopCheck& stop) {
    pebble::write_fighters(*json_, fighters, stop);
    // The rest is a few lines, written after the image's copy: its block is let go of meanwhile.
    out_.flush();
    out_.pending().shrink_to_fit();
}

PartialFile LogFile::finish(const std::string& seed_hash, const LogRun& run) {
    write_ending(*json_, seed_hash, run);
    out_.flush();
    file_.close();
    return std::move(file_);
}

}  // namespace pebble
