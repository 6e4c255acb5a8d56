/*
 * Reads and prints flagset texts, in which items stand between slashes, and explains what in a
 * text could not be used. read_flagset sorts the items into seed, shuffle and flags and collects
 * problems without throwing. untaken_text adds text outside the items and names no flag has, and
 * joins it all into one message.
 */
#include "flagset/flagset_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/item_aliases.hpp"
#include "engine/parser.hpp"
#include "util/nearest_word.hpp"
#include "util/text.hpp"

namespace pebble {

namespace {

// The space belongs to the prefix: a bare "seed" is looked up as a flag.
constexpr std::string_view kSeedPrefix = "seed ";
constexpr std::string_view kBalancedWord = "shuffle_balanced";
constexpr std::string_view kUnbalancedWord = "shuffle_unbalanced";

bool seed_item(std::string_view item) { return item.starts_with(kSeedPrefix); }

// Either shuffle word leads the item; what follows must be one space and the percent.
std::optional<std::string_view> shuffle_word(std::string_view item) {
    for (const std::string_view word : {kBalancedWord, kUnbalancedWord}) {
        // Only the start is compared, so "shuffle_balanced25" still counts as a shuffle and is
        // reported for its percent, not as an unknown flag.
        if (item.starts_with(word)) return word;
    }
    return std::nullopt;
}

bool setting_item(std::string_view item) { return seed_item(item) || shuffle_word(item); }

std::string lines_of(std::string_view text) {
    // Text pasted from elsewhere may end its lines with '\r'; the scan knows only '\n'.
    std::string lines(text);
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    return lines;
}

// The shuffle's percent: exactly a whole number from 1 to 100 in plain digits; anything else
// (a sign, a fraction, "25%", nothing) is no percent, rather than a silent "no shuffle".
std::optional<int> shuffle_percent(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The empty case is tested before front() is called. The end check refuses "25%" and "2.5",
    // and the error check a number too large for int. Leading zeros pass: "025" gives 25.
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front())) ||
        end != digits.data() + digits.size() || error != std::errc() || value < 1 || value > kShufflePercentMax) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// "Random Sounds" becomes "random_sounds". Names that differ only in case, or in space against
// underscore, share one item and are ticked together.
std::string item_name(std::string_view flag_name) {
    std::string name(flag_name);
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::vector<std::string> delimited_items(std::string_view text, char delimiter) {
    return get_all_substrings(lines_of(text), delimiter, delimiter);
}

// The words written here must stay those read_flagset looks for. Seed abc, the item random_sounds
// and a balanced 25 print as "/seed abc/ /random_sounds/ /shuffle_balanced 25/". An empty seed or
// a percent of 0 is left out.
std::string print_flagset(const FlagsetChoices& choices) {
    std::string text;
    if (!choices.seed.empty()) text += "/seed " + choices.seed + "/ ";
    for (const std::string& item : choices.ticked_items) text += "/" + item + "/ ";
    if (choices.shuffle.percent > 0) {
        text += choices.shuffle.balanced ? "/shuffle_balanced " : "/shuffle_unbalanced ";
        text += std::to_string(choices.shuffle.percent) + "/";
    }
    return text;
}

bool FlagsetReading::names(std::string_view item) const {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// Seed and shuffle items stay in the items list too, which is why unknown_items has to skip them.
FlagsetReading read_flagset(std::string_view text) {
    FlagsetReading reading;
    reading.items = delimited_items(text, '/');
    std::optional<std::string> seed_from;
    std::optional<std::string> shuffle_from;
    // A second seed or shuffle would silently overrule the first: both are named instead.
    const auto once = [&](std::optional<std::string>& first, const std::string& item, const char* what) {
        if (first) {
            reading.problems.push_back("/" + *first + "/ and /" + item + "/ (two " + what + "; a flagset holds one)");
        }
        // The later item takes effect, and a third would be reported against the second.
        first = item;
    };
    for (const std::string& item : reading.items) {
        if (const auto word = shuffle_word(item)) {
            once(shuffle_from, item, "shuffles");
            const std::string_view rest = std::string_view(item).substr(word->size());
            // Exactly one space is dropped: " 25" leaves "25", while a second space stays in front
            // and makes the percent invalid.
            const auto percent = rest.starts_with(' ') ? shuffle_percent(rest.substr(1)) : std::nullopt;
            // Set even when the percent is bad. The percent then keeps its former value, so a 30
            // from an earlier shuffle item remains while the balance changes.
            reading.balanced = *word == kBalancedWord;
            if (percent) {
                reading.shuffle_percent = *percent;
            } else {
                reading.problems.push_back("/" + item + "/ (the shuffle takes a whole number from 1 to " +
                                           std::to_string(kShufflePercentMax) + ", as in /" + std::string(*word) +
                                           " 25/)");
            }
        }
        // Only "seed", one space and the text: a flag whose item merely holds "seed" is a flag.
        if (seed_item(item)) {
            once(seed_from, item, "seeds");
            // Everything after the prefix is kept, spaces included; "seed " with nothing behind it
            // gives an empty seed, not a missing one.
            reading.seed = item.substr(kSeedPrefix.size());
        }
    }
    return reading;
}

std::vector<std::string> unknown_items(const FlagsetReading& reading, const std::vector<std::string>& known) {
    std::vector<std::string> unknown;
    for (const std::string& item : reading.items) {
        if (!setting_item(item) && std::find(known.begin(), known.end(), item) == known.end()) unknown.push_back(item);
    }
    return unknown;
}

// Lists stray text first, then the problems of the reading, then unknown items, parted by
// semicolons. No value means the whole text was taken.
std::optional<std::string> untaken_text(std::string_view text, const std::vector<std::string>& known) {
    std::string named;
    const auto name = [&](const std::string& part) { named += (named.empty() ? "" : "; ") + part; };
    for (const std::string& piece : scan_items(lines_of(text), '/', '/').skipped) {
        if (const std::string_view outside = trimmed(piece); !outside.empty()) {
            name("\"" + std::string(outside) +
                 "\" (text outside /items/: a flagset holds only item names, and commands belong in a custom flag)");
        }
    }
    const FlagsetReading reading = read_flagset(text);
    for (const std::string& problem : reading.problems) name(problem);
    for (const std::string& item : unknown_items(reading, known)) {
        if (trimmed(item).empty()) continue;  // a stray pair of slashes names nothing
        // An alias is offered only if its flagset item is really among the known ones; otherwise
        // the nearest-name hint below gets its turn. The continue keeps one item from being named
        // twice.
        if (const std::string_view meant = alias_across(item, ItemSide::command_string);
            !meant.empty() && std::find(known.begin(), known.end(), meant) != known.end()) {
            name("/" + shown_word(item) + "/ (that is a command-string item; in a flagset write /" +
                 std::string(meant) + "/, or give it in COMMANDS)");
            continue;
        }
        std::string part = "/" + shown_word(item) + "/ (no flag has this item";
        // Without a near enough name the message just says that no flag has the item.
        if (const std::string nearest = suggested_item(item, known, ItemSide::flagset); !nearest.empty()) {
            part += "; did you mean /" + nearest + "/?";
        }
        name(part + ")");
    }
    if (named.empty()) return std::nullopt;
    return "not taken from the flagset text: " + named;
}

}  // namespace pebble
