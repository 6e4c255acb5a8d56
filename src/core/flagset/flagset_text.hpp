#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pebble {

// The hitbox shuffle as the Shuffle tab sets it; a percent of 0 means no shuffle.
struct ShuffleSetting {
    bool balanced = true;
    int percent = 25;

    bool operator==(const ShuffleSetting&) const = default;
};

inline constexpr int kShufflePercentMax = 100;

// The flag's name as the flagset text writes it: lower case, spaces as '_'.
std::string item_name(std::string_view flag_name);

// The items between two `delimiter`s on one line, in order; the scan resumes after each closing
// delimiter. A delimiter whose line ends before the next one opens no item.
std::vector<std::string> delimited_items(std::string_view text, char delimiter);

// What the window shows: the seed, the item names of the ticked rows in row order, the shuffle.
struct FlagsetChoices {
    std::string seed;
    std::vector<std::string> ticked_items;
    ShuffleSetting shuffle;
};

// The canonical flagset text of the choices.
std::string print_flagset(const FlagsetChoices& choices);

// What a flagset text asks the window to become. Rows are ticked by exact item name; the shuffle
// menu and the seed field change only when an item names them, while the scale always does. The
// seed item is exactly "seed", one space and the seed; a shuffle item is a shuffle word, one
// space and a whole number from 1 to 100.
struct FlagsetReading {
    std::vector<std::string> items;
    std::optional<bool> balanced;
    int shuffle_percent = 0;
    std::optional<std::string> seed;
    // Setting items that cannot be taken as written (a shuffle without its percent, a second
    // seed or shuffle), each named with the reason, in text order.
    std::vector<std::string> problems;

    bool names(std::string_view item) const;
};

FlagsetReading read_flagset(std::string_view text);

// The items of the reading that name no row of `known`, the seed or the shuffle, in text order.
std::vector<std::string> unknown_items(const FlagsetReading& reading, const std::vector<std::string>& known);

// What of a flagset text no choice takes, named in one message (the window shows it, the command
// line refuses with it): text outside the items, `|commands|` included, the reading's problems,
// and items that name no
// row of `known`, the seed or the shuffle, each with the nearest item name. Nothing when the
// text holds only items that are taken.
std::optional<std::string> untaken_text(std::string_view text, const std::vector<std::string>& known);

}  // namespace pebble
