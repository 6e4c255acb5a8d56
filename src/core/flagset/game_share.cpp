#include "flagset/game_share.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/canonical_commands.hpp"
#include "engine/parser.hpp"
#include "flagset/command_string.hpp"
#include "flagset/flagset_text.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

// A command text as the engine reads it, in its two tracks: the commands between bars outside
// any /item/ in text order, and the commands of each item, which the engine reads after them.
struct CommandTracks {
    std::vector<Command> outside;
    std::vector<std::string> outside_canonical;
    std::vector<std::string> items;  // one canonical text per item
};

CommandTracks tracks_of(std::string_view commands) {
    const DelimitedItems scan = scan_items(std::string(commands) + " /", '/', '/');
    std::string outside;
    for (const std::string& piece : scan.skipped) outside += piece;
    CommandTracks tracks;
    tracks.outside = parse_flags(outside).commands;
    for (const Command& command : tracks.outside) tracks.outside_canonical.push_back(canonical_command(command));
    for (const std::string& item : scan.items) {
        if (!trimmed(item).empty()) tracks.items.push_back(canonical_commands(parse_flags("/" + item + "/")));
    }
    return tracks;
}

// `part` stands in `whole` at `at`; `at` moves past it when it does.
bool take(const std::vector<std::string>& whole, std::size_t& at, const std::vector<std::string>& part) {
    if (part.size() > whole.size() - at ||
        !std::equal(part.begin(), part.end(), whole.begin() + static_cast<std::ptrdiff_t>(at)))
        return false;
    at += part.size();
    return true;
}

// The shuffle whose command the window writes as `command`, if it is one.
std::optional<ShuffleSetting> shuffle_of(const Command& command) {
    if (command.parameters.size() != 1 || command.parameters[0].is_real()) return std::nullopt;
    const std::int64_t percent = command.parameters[0].as_whole();
    if (percent < 1 || percent > kShufflePercentMax) return std::nullopt;
    for (const bool balanced : {true, false}) {
        const ShuffleSetting shuffle{balanced, static_cast<int>(percent)};
        const CommandList written = parse_flags(build_command_string({}, shuffle));
        if (written.commands.size() == 1 && canonical_command(written.commands[0]) == canonical_command(command))
            return shuffle;
    }
    return std::nullopt;
}

// How far the rows taken so far reach along the run's two tracks.
struct Reach {
    std::size_t outside = 0;
    std::size_t items = 0;
    auto operator<=>(const Reach&) const = default;
};

// Far above what a real command string reaches: a hostile one stops the search, not the run.
constexpr std::size_t kMaxReaches = 1 << 14;

// The rows (in row order) and shuffle that give the run's tracks; none when no choice does. Each
// row is taken or left, so every reach is kept, with the row and reach it came from.
std::optional<FlagsetChoices> choices_for(const std::string& seed, const std::string& commands,
                                          const FlagCatalogues& catalogues) {
    const CommandTracks run = tracks_of(commands);
    struct Step {
        std::size_t row;  // taken to get here
        Reach from;
    };
    std::map<Reach, std::optional<Step>> reached{{Reach{}, std::nullopt}};
    std::vector<std::string> rows;
    for (const Catalogue* catalogue :
         {&catalogues.standard, &catalogues.special, &catalogues.gecko, &catalogues.custom}) {
        for (const CatalogueFlag& flag : catalogue->flags()) {
            CommandTracks row;
            try {
                row = tracks_of(flag.commands);
            } catch (const Error&) {
                continue;  // a custom flag the engine cannot read makes no run
            }
            if (row.outside.empty() && row.items.empty()) continue;
            rows.push_back(item_name(flag.name));
            std::vector<std::pair<Reach, Step>> taken;
            for (const auto& [reach, came] : reached) {
                Reach next = reach;
                if (take(run.outside_canonical, next.outside, row.outside_canonical) &&
                    take(run.items, next.items, row.items) && !reached.contains(next)) {
                    taken.push_back({next, {rows.size() - 1, reach}});
                }
            }
            for (const auto& [next, step] : taken) reached.try_emplace(next, step);
            if (reached.size() > kMaxReaches) return std::nullopt;
        }
    }
    // The window writes the shuffle after the rows' commands between bars, so it may be the
    // last of them.
    FlagsetChoices choices{seed, {}, {true, 0}};
    auto end = reached.find({run.outside.size(), run.items.size()});
    if (end == reached.end() && !run.outside.empty()) {
        const auto shuffle = shuffle_of(run.outside.back());
        end = shuffle ? reached.find({run.outside.size() - 1, run.items.size()}) : reached.end();
        if (shuffle) choices.shuffle = *shuffle;
    }
    if (end == reached.end()) return std::nullopt;
    for (std::optional<Step> step = end->second; step; step = reached.at(step->from)) {
        choices.ticked_items.insert(choices.ticked_items.begin(), rows[step->row]);
    }
    return choices;
}

// `text` read as --flagset reads it gives `seed` and the engine's reading of `commands`.
bool repeats(const std::string& text, const std::string& seed, const std::string& commands,
             const FlagCatalogues& catalogues) {
    if (untaken_text(text, catalogues.item_names())) return false;
    const FlagsetCommands read_back = flagset_commands(text, catalogues);
    return read_back.seed == seed &&
           canonical_commands(parse_flags(read_back.commands)) == canonical_commands(parse_flags(commands));
}

std::string without_trailing_space(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string without_line_breaks(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return std::string(trimmed(text));
}

}  // namespace

std::optional<std::string> flagset_seed_refusal(std::string_view seed) {
    if (seed.find('/') == std::string_view::npos) return std::nullopt;
    return "the seed \"" + std::string(seed) + "\" holds '/', which would end its /seed …/ item in a flagset";
}

GameShare share_game(const std::string& seed, const std::string& commands, const FlagCatalogues& catalogues,
                     const std::string& given) {
    GameShare share;
    const std::string_view written = trimmed(commands);
    share.commands = (written.empty() ? "" : std::string(written) + " ") + "/seed " + seed + "/";
    if (const auto refusal = flagset_seed_refusal(seed)) {
        share.no_flagset = *refusal;
        return share;
    }
    if (seed.empty()) {
        share.no_flagset = "the seed is empty, and a flagset names its seed";
        return share;
    }
    // On one line, as it is shared; the player's own text when it still repeats the game.
    if (const std::string line = without_line_breaks(given);
        !line.empty() && repeats(line, seed, commands, catalogues)) {
        share.flagset = line;
        return share;
    }
    const auto choices = choices_for(seed, commands, catalogues);
    if (!choices) {
        share.no_flagset = "no choice of catalogue flags and shuffle gives these commands";
        return share;
    }
    const std::string text = without_trailing_space(print_flagset(*choices));
    if (!repeats(text, seed, commands, catalogues)) {
        share.no_flagset = "the seed or these commands cannot be written as flagset items";
        return share;
    }
    share.flagset = text;
    return share;
}

std::string share_line(const GameShare& share) {
    if (share.flagset) return "Flagset: " + *share.flagset;
    return "Flagset: none (" + share.no_flagset + "); share the commands and seed instead: " + share.commands;
}

}  // namespace pebble
