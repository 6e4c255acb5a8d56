#include "report/generation_log.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "events/elements.hpp"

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

// Script names are bytes; each non-ASCII byte is read as the Latin-1 character of that value so
// the log stays valid text.
std::string as_text(const std::string& bytes) {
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

Json attribute_entry(const Attribute& attribute) {
    Json value = attribute.integer ? Json(static_cast<std::uint32_t>(attribute.value())) : Json(round4(attribute.value()));
    return Json{{"Value", std::move(value)}, {"Tags", attribute.tags}};
}

Json hitbox_entry(const Hitbox& hitbox) {
    return Json{{"Damage", hitbox.get("damage")},
                {"Angle", hitbox.get("angle")},
                {"Knockback Growth", hitbox.get("growth")},
                {"Base Knockback", hitbox.get("base")},
                {"Set Knockback", hitbox.get("setkb")},
                {"Element", element_name(hitbox.get("element"))},
                {"Shield Damage", hitbox.get("shielddamage")},
                {"SFX", hitbox.get("sfx")},
                {"Size", hitbox.get("size")},
                {"Tags", hitbox.tags},
                {"Power Rating", hitbox.power_rating}};
}

Json throw_entry(const Throw& record) {
    return Json{{"Damage", record.get("damage")},
                {"Angle", record.get("angle")},
                {"Knockback Growth", record.get("growth")},
                {"Base Knockback", record.get("base")},
                {"Set Knockback", record.get("setkb")},
                {"Element", record.get("element")},
                {"Tags", record.tags}};
}

// {"<prefix>0": entry(first), "<prefix>1": ...}; {} when there are none.
template <typename Records, typename Entry>
Json numbered(const Records& records, const std::string& prefix, Entry entry) {
    Json object = Json::object();
    for (std::size_t i = 0; i < records.size(); ++i) object[prefix + std::to_string(i)] = entry(*records[i]);
    return object;
}

Json subaction_entry(const Subaction& subaction) {
    return Json{{"Friendly Name", subaction.friendly_name},
                {"Frame Speed Multiplier", number(subaction.fsm_multiplier)},
                {"Tags", subaction.tags},
                {"Hitboxes", numbered(subaction.hitboxes, "hitbox", hitbox_entry)},
                {"Throws", numbered(subaction.throws, "throw", throw_entry)},
                {"GFX", numbered(subaction.gfx, "gfx", [](const GFX& gfx) { return Json(gfx.id()); })},
                {"SFX", numbered(subaction.sfx, "sfx", [](const SFX& sfx) { return Json(sfx.id()); })},
                {"Auras", numbered(subaction.auras, "aura", [](const Aura& aura) { return Json(aura.id()); })}};
}

}  // namespace

std::filesystem::path log_path(const std::filesystem::path& image) {
    std::string text = image.string();
    constexpr std::string_view kImageEnding = ".iso";
    const bool ends_in_iso =
        text.size() >= kImageEnding.size() &&
        std::equal(kImageEnding.begin(), kImageEnding.end(), text.end() - kImageEnding.size(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    if (ends_in_iso) text.resize(text.size() - kImageEnding.size());
    return text + ".json";
}

Json log_document(const std::vector<Fighter>& fighters) {
    Json log = Json::object();
    for (const Fighter& fighter : fighters) {
        Json attributes = Json::object();
        for (const Attribute& attribute : fighter.attributes) attributes[attribute.name] = attribute_entry(attribute);
        Json subactions = Json::object();
        for (const Subaction& subaction : fighter.subactions) subactions[as_text(subaction.name)] = subaction_entry(subaction);
        log[fighter.name] = Json{{"Attributes", std::move(attributes)}, {"Subactions", std::move(subactions)}};
    }
    return log;
}

PartialFile make_log(const std::filesystem::path& image, const std::string& seed_hash,
                     const std::vector<Fighter>& fighters) {
    Json document = log_document(fighters);
    document["Seed Hash"] = seed_hash;
    const std::string text = document.dump(4, ' ', true);
    PartialFile log(log_path(image), "the log");
    log.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    log.close();
    return log;
}

}  // namespace pebble
