// What the page's setup screen asks of the core, as the window does: the flagset text's two ways
// (the core's own reading and printing) and why the game kit refuses a flag, called from
// JavaScript with JSON in and out. Each result stays valid until
// the next call.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/kit_abilities.hpp"
#include "flagset/flagset_text.hpp"
#include "run/game_kit.hpp"
#include "util/error.hpp"

namespace {

std::string result;

const char* answer(const nlohmann::json& value) {
    result = value.dump();
    return result.c_str();
}

}  // namespace

extern "C" {

// {"text": ..., "known": [item names]} -> {"items", "seed", "balanced", "percent", "untaken"}.
EMSCRIPTEN_KEEPALIVE const char* pebble_read_flagset(const char* request_json) {
    const nlohmann::json request = nlohmann::json::parse(request_json);
    const std::string text = request.at("text").get<std::string>();
    const pebble::FlagsetReading reading = pebble::read_flagset(text);
    nlohmann::json out = {{"items", reading.items}, {"percent", reading.shuffle_percent}};
    out["seed"] = reading.seed ? nlohmann::json(*reading.seed) : nlohmann::json();
    out["balanced"] = reading.balanced ? nlohmann::json(*reading.balanced) : nlohmann::json();
    const auto untaken = pebble::untaken_text(text, request.at("known").get<std::vector<std::string>>());
    out["untaken"] = untaken ? nlohmann::json(*untaken) : nlohmann::json();
    return answer(out);
}

// {"seed", "items", "percent", "balanced"} -> the canonical flagset text, as a JSON string.
EMSCRIPTEN_KEEPALIVE const char* pebble_print_flagset(const char* choices_json) {
    const nlohmann::json choices = nlohmann::json::parse(choices_json);
    pebble::FlagsetChoices printed;
    printed.seed = choices.at("seed").get<std::string>();
    printed.ticked_items = choices.at("items").get<std::vector<std::string>>();
    printed.shuffle = {choices.at("balanced").get<bool>(), choices.at("percent").get<int>()};
    return answer(pebble::print_flagset(printed));
}

// A flag's name as the flagset text writes it, as a JSON string.
EMSCRIPTEN_KEEPALIVE const char* pebble_item_name(const char* flag_name) {
    return answer(pebble::item_name(flag_name));
}

// ["commands", ...] -> for each, why the game kit in the working folder's Data/ cannot run them,
// or null; as the window greys its rows. A kit description that cannot be read refuses nothing
// here: the run names it.
EMSCRIPTEN_KEEPALIVE const char* pebble_kit_refusals(const char* commands_json) {
    pebble::GameKit kit;
    try {
        kit = pebble::read_game_kit();
    } catch (const pebble::Error&) {
    }
    nlohmann::json out = nlohmann::json::array();
    for (const std::string& commands : nlohmann::json::parse(commands_json).get<std::vector<std::string>>()) {
        std::optional<std::string> refusal;
        try {
            refusal = pebble::kit_refusal(kit, commands);
        } catch (const pebble::Error&) {
        }
        out.push_back(refusal ? nlohmann::json(*refusal) : nlohmann::json());
    }
    return answer(out);
}
}
