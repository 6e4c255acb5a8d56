/*
 * Checks that the game kit's files are there and works out which abilities the kit lacks.
 * `read_game_kit` turns the description into a `GameKit`, `installed_kit` then corrects that claim
 * by comparing executables, and `kit_description` writes JSON that `kit_from` can read back. The
 * presence check and the clearing of leftovers both walk the list from `kit_files`.
 */
#include "run/game_kit.hpp"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "util/error.hpp"
#include "util/stale_partials.hpp"

namespace pebble {
namespace {

constexpr std::string_view kLacksKey = "lacks";

std::string known_abilities() {
    std::string text;
    for (const KitAbilityRow& row : kKitAbilities) text += (text.empty() ? "\"" : ", \"") + std::string(row.key) + "\"";
    return text;
}

KitAbility ability_named(const Json& name) {
    // A name that is not a string takes the same path as an unknown one, since `get<std::string>`
    // would throw the JSON library's own error on it.
    const auto row = name.is_string()
                         ? std::find_if(std::begin(kKitAbilities), std::end(kKitAbilities),
                                        [&](const KitAbilityRow& row) { return row.key == name.get<std::string>(); })
                         : std::end(kKitAbilities);
    if (row == std::end(kKitAbilities)) {
        throw Error("\"" + std::string(kLacksKey) + "\" names " + name.dump() + ", not one of " + known_abilities());
    }
    return row->ability;
}

GameKit kit_from(const Json& json) {
    if (!json.is_object()) throw Error("it is not a JSON object");
    GameKit kit;
    if (const auto made_from = json.find("made from"); made_from != json.end()) {
        if (!made_from->is_string()) throw Error("\"made from\" is not text");
        kit.made_from = made_from->get<std::string>();
    }
    // "lacks" must be present, while "made from" may be left out. An empty list is valid and means
    // nothing is lacking; other keys are ignored.
    const auto lacks = json.find(kLacksKey);
    if (lacks == json.end() || !lacks->is_array()) {
        throw Error("\"" + std::string(kLacksKey) + "\" is missing or not a list of abilities");
    }
    for (const Json& name : *lacks) kit.lacking.push_back(ability_named(name));
    return kit;
}

}  // namespace

std::vector<DataFile> kit_files() {
    std::vector<DataFile> files{kPatchedDol};
    for (const Replacement& replacement : kReplacements) files.push_back(replacement.with);
    files.push_back(kColorCatalogue);
    return files;
}

std::vector<DataFile> missing_kit_files() {
    std::vector<DataFile> missing;
    for (const DataFile& file : kit_files()) {
        std::error_code unreadable;  // a file that is there but cannot be read is require's to report
        // `exists` follows links, so a dangling link is missing. When the lookup itself fails, it
        // returns false with the error set, and the file is not listed.
        if (!std::filesystem::exists(file.path, unreadable) && !unreadable) missing.push_back(file);
    }
    return missing;
}

void clear_kit_leftovers() {
    for (const DataFile& file : kit_files()) remove_stale_partials(file.path);
    // The description is optional and so not in `kit_files`; its leftovers need a call of their
    // own.
    remove_stale_partials(kKitDescription.path);
}

void require_kit_files() {
    const std::vector<DataFile> missing = missing_kit_files();
    if (missing.empty()) return;
    std::string message = missing.size() == 1 ? "missing game kit file:\n" : "missing game kit files:\n";
    for (const DataFile& file : missing)
        message += "  " + std::string(file.path) + " (" + std::string(file.purpose) + ")\n";
    throw Error(message + std::string(kMakeKitHint));
}

GameKit read_game_kit() {
    std::error_code none;
    // `symlink_status` looks at the link itself, so a dangling link goes on to `require` instead
    // of passing for a kit without a description.
    if (!std::filesystem::exists(std::filesystem::symlink_status(kKitDescription.path, none))) return GameKit{};
    const std::filesystem::path path = require(kKitDescription);
    const Json json = read_json_file(path, kKitDescription.max_size);
    return with_context(path.string(), [&] { return kit_from(json); });
}

GameKit installed_kit(GameKit described, std::span<const std::uint8_t> executable,
                      std::span<const std::uint8_t> source_executable) {
    // The four-iterator form also compares lengths, so executables of different sizes are unequal
    // and neither is read past its end.
    if (!std::equal(executable.begin(), executable.end(), source_executable.begin(), source_executable.end()))
        return described;
    // Lacks are only added, and not twice when the description already names this one.
    if (!described.lacks(KitAbility::frame_speed_events)) described.lacking.push_back(KitAbility::frame_speed_events);
    if (described.made_from.empty()) described.made_from = kMadeFromDisc;
    return described;
}

Json kit_description(const GameKit& kit, std::string_view game_id, int revision) {
    // An explicit array makes a kit that lacks nothing write `[]`; a default `Json` would be null,
    // which `kit_from` refuses.
    Json lacks = Json::array();
    for (const KitAbility ability : kit.lacking) lacks.push_back(std::string(kit_ability_row(ability).key));
    return Json{
        {"made from", kit.made_from}, {"game id", std::string(game_id)}, {"revision", revision}, {kLacksKey, lacks}};
}

}  // namespace pebble
