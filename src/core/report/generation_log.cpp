#include "report/generation_log.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
Json numbered(const Records& records, const std::string& prefix, Entry entry) {
    Json object = Json::object();
    for (std::size_t i = 0; i < records.size(); ++i) object[prefix + std::to_string(i)] = entry(records[i]);
    return object;
}

// A record as the log writes it: its values under their labels, the tags behind the fields.
Json record_json(const RecordValues& record, const std::vector<Json>& values, std::size_t fields) {
    Json entry = Json::object();
    for (std::size_t i = 0; i < fields; ++i) entry[std::string(log_label(HITBOX_LOG_FIELDS[i]))] = values[i];
    entry["Tags"] = record.tags;
    return entry;
}

Json hitbox_json(const RecordValues& hitbox) {
    const std::vector<Json> values = hitbox_values(hitbox);
    Json entry = record_json(hitbox, values, std::size(HITBOX_LOG_FIELDS));
    entry["Power Rating"] = values.back();
    return entry;
}

Json throw_json(const RecordValues& record) { return record_json(record, throw_values(record), kThrowLogFields); }

Json subaction_entry(const MoveValues& move) {
    return Json{{"Friendly Name", move.friendly_name},
                {"Frame Speed Multiplier", frame_speed_json(move.frame_speed)},
                {"Tags", move.tags},
                {"Hitboxes", numbered(move.hitboxes, "hitbox", hitbox_json)},
                {"Throws", numbered(move.throws, "throw", throw_json)},
                {"GFX", numbered(move.gfx, "gfx", [](std::uint64_t id) { return Json(id); })},
                {"SFX", numbered(move.sfx, "sfx", [](std::uint64_t id) { return Json(id); })},
                {"Auras", numbered(move.auras, "aura", [](const std::string& name) { return Json(name); })}};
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
        json.value(subaction_entry(*move));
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
            text += static_cast<char>(0xC0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text;
}

Json attribute_value_json(const AttributeValues& attribute) {
    return attribute.integer ? Json(static_cast<std::uint32_t>(attribute.value)) : Json(round4(attribute.value));
}

Json frame_speed_json(const Number& multiplier) { return number(multiplier); }

std::vector<Json> hitbox_values(const RecordValues& hitbox) {
    std::vector<Json> values;
    values.reserve(std::size(HITBOX_LOG_FIELDS) + 1);
    for (std::size_t i = 0; i < std::size(HITBOX_LOG_FIELDS); ++i)
        values.push_back(HITBOX_LOG_FIELDS[i] == "element" ? Json(element_name(hitbox.fields[i]))
                                                           : Json(hitbox.fields[i]));
    values.push_back(hitbox.power_rating);
    return values;
}

std::vector<Json> throw_values(const RecordValues& record) {
    return std::vector<Json>(record.fields.begin(), record.fields.begin() + kThrowLogFields);
}

std::filesystem::path log_path(const std::filesystem::path& image) { return companion_path(image, ".json"); }

void write_log(TextOutput& out, const std::string& seed_hash, const LogRun& run,
               const std::vector<FighterValues>& fighters, const StopCheck& stop) {
    JsonWriter json(out, JsonForm::log);
    json.open_object();
    for (const auto& [name, fighter] :
         last_of_each_name(fighters, [](const FighterValues& item) { return item.name; })) {
        if (stop) stop();
        json.key(name);
        write_fighter(json, *fighter);
    }
    json.key("Seed Hash");
    json.value(seed_hash);
    json.key("Run");
    json.value(run_members(run));
    json.close();
}

PartialFile make_log(const std::filesystem::path& image, const std::string& seed_hash, const LogRun& run,
                     const std::vector<FighterValues>& fighters, std::shared_ptr<PartialFolder> folder,
                     const StopCheck& stop) {
    PartialFile log(log_path(image), "the log", std::move(folder));
    TextOutput out([&log](std::string_view text) {
        log.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    });
    write_log(out, seed_hash, run, fighters, stop);
    out.flush();
    log.close();
    return log;
}

}  // namespace pebble
