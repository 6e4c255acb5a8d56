#include "flagset/flagset_text.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/parser.hpp"
#include "util/nearest_word.hpp"
#include "util/text.hpp"

namespace pebble {

namespace {

constexpr std::string_view kSeedPrefix = "seed ";
constexpr std::string_view kBalancedWord = "shuffle_balanced";
constexpr std::string_view kUnbalancedWord = "shuffle_unbalanced";

std::string remove_all(std::string text, std::string_view part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

bool seed_item(std::string_view item) { return item.starts_with(kSeedPrefix); }

bool setting_item(std::string_view item) {
    return seed_item(item) || contains(item, kBalancedWord) || contains(item, kUnbalancedWord);
}

std::string lines_of(std::string_view text) {
    // Text pasted from elsewhere may end its lines with '\r'; the scan knows only '\n'.
    std::string lines(text);
    std::replace(lines.begin(), lines.end(), '\r', '\n');
    return lines;
}

// The scale's value for the text left of a shuffle item: a whole number, held to the scale's
// range. Anything else (a fraction, a word) gives no number, and the scale stays at 0.
std::optional<int> scale_value(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) return text.front() == '-' ? 0 : kShufflePercentMax;
    return static_cast<int>(std::clamp<long long>(value, 0, kShufflePercentMax));
}

}  // namespace

std::string item_name(std::string_view flag_name) {
    std::string name(flag_name);
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::vector<std::string> delimited_items(std::string_view text, char delimiter) {
    return get_all_substrings(lines_of(text), delimiter, delimiter);
}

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

FlagsetReading read_flagset(std::string_view text) {
    FlagsetReading reading;
    reading.items = delimited_items(text, '/');
    for (const std::string& item : reading.items) {
        const bool balanced = contains(item, kBalancedWord);
        if (balanced || contains(item, kUnbalancedWord)) {
            reading.balanced = balanced;
            const std::string rest = remove_all(item, std::string(balanced ? kBalancedWord : kUnbalancedWord) + " ");
            if (const auto value = scale_value(rest)) reading.shuffle_percent = *value;
        }
        // Only "seed", one space and the text: a flag whose item merely holds "seed" is a flag.
        if (seed_item(item)) reading.seed = item.substr(kSeedPrefix.size());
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

std::optional<std::string> untaken_text(std::string_view text, const std::vector<std::string>& known) {
    std::string named;
    const auto name = [&](const std::string& part) { named += (named.empty() ? "" : "; ") + part; };
    for (const std::string& piece : scan_items(lines_of(text), '/', '/').skipped) {
        if (const std::string_view outside = trimmed(piece); !outside.empty()) {
            name("\"" + std::string(outside) +
                 "\" (text outside /items/: a flagset holds only item names, and commands belong in a custom flag)");
        }
    }
    for (const std::string& item : unknown_items(read_flagset(text), known)) {
        if (trimmed(item).empty()) continue;  // a stray pair of slashes names nothing
        std::string part = "/" + shown_word(item) + "/ (no flag has this item";
        if (const std::string nearest = nearest_word(item, known); !nearest.empty()) {
            part += "; did you mean /" + nearest + "/?";
        }
        name(part + ")");
    }
    if (named.empty()) return std::nullopt;
    return "not taken from the flagset text: " + named;
}

}  // namespace pebble
