#include "report/generation_log.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
void add_run_members(Json& document, const std::string& seed_hash, const LogRun& run) {
    document["Seed Hash"] = seed_hash;
    Json members = {{"Program Version", run.version}, {"Seed", run.seed}, {"Commands", run.commands}};
    if (run.flagset) {
        members["Flagset"] = *run.flagset;
    } else {
        members["Flagset"] = nullptr;
        members["No Flagset"] = run.no_flagset;
    }
    if (run.patch) members["Patch"] = *run.patch;
    if (run.clean_image) members["Patched Against"] = *run.clean_image;
    document["Run"] = std::move(members);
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

Json hitbox_json(const RecordValues& hitbox) {
    Json entry = Json::object();
    for (std::size_t i = 0; i < std::size(kHitboxLogFields); ++i) {
        const std::string_view field = kHitboxLogFields[i];
        entry[std::string(log_label(field))] =
            field == "element" ? Json(element_name(hitbox.fields[i])) : Json(hitbox.fields[i]);
    }
    entry["Tags"] = hitbox.tags;
    entry["Power Rating"] = hitbox.power_rating;
    return entry;
}

Json throw_json(const RecordValues& record) {
    Json entry = Json::object();
    for (std::size_t i = 0; i < kThrowLogFields; ++i)
        entry[std::string(log_label(kHitboxLogFields[i]))] = record.fields[i];
    entry["Tags"] = record.tags;
    return entry;
}

std::filesystem::path log_path(const std::filesystem::path& image) { return companion_path(image, ".json"); }

Json log_document(const std::vector<FighterValues>& fighters, const StopCheck& stop) {
    Json log = Json::object();
    for (const FighterValues& fighter : fighters) {
        if (stop) stop();
        Json attributes = Json::object();
        for (const AttributeValues& attribute : fighter.attributes) {
            attributes[attribute.name] = Json{{"Value", attribute_value_json(attribute)}, {"Tags", attribute.tags}};
        }
        Json subactions = Json::object();
        for (const MoveValues& move : fighter.moves) subactions[name_text(move.name)] = subaction_entry(move);
        log[fighter.name] = Json{{"Attributes", std::move(attributes)}, {"Subactions", std::move(subactions)}};
    }
    return log;
}

PartialFile make_log(const std::filesystem::path& image, const std::string& seed_hash, const LogRun& run,
                     const std::vector<FighterValues>& fighters, std::shared_ptr<PartialFolder> folder,
                     const StopCheck& stop) {
    Json document = log_document(fighters, stop);
    add_run_members(document, seed_hash, run);
    const std::string text = pretty_json_text(document, stop);
    PartialFile log(log_path(image), "the log", std::move(folder));
    log.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    log.close();
    return log;
}

}  // namespace pebble
