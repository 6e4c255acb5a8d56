/*
 * Turns a command string into Command values through a chain of text rewrites. parse_flags takes
 * out the slash-delimited items, appends the commands they stand for, swaps element names for
 * numbers and hands the text between each pair of bars to parse_flag. That function strips a
 * bracketed block of conditions, splits the rest at underscores and reads the parameters after the
 * last key phrase. scan_items finds the delimiters for slashes, bars and brackets alike, so its
 * rules on unclosed starts and line breaks hold for all three.
 */
#include "engine/parser.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "engine/expansions.hpp"
#include "events/elements.hpp"
#include "util/error.hpp"
#include "util/real_text.hpp"
#include "util/text.hpp"
#include "util/text_search.hpp"

namespace pebble {
namespace {

// Every occurrence of `pattern` (when not empty) replaced, scanning left to right.
std::string replace_all(std::string text, std::string_view pattern, std::string_view with) {
    // An empty pattern has no length to step over, so the loop below could stay at one place.
    if (pattern.empty()) return text;
    const TextSearch search(pattern);
    std::string result;
    std::size_t from = 0;
    for (std::size_t at; (at = search.find(text, from)) != std::string::npos; from = at + pattern.size()) {
        result.append(text, from, at - from);
        result.append(with);
    }
    result.append(text, from);
    return result;
}

// Gives one part more than there are separators, empty parts included, so the result is never
// empty. parse_flag relies on that when it takes back() and size() - 1.
std::vector<std::string> split(std::string_view text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t found; (found = text.find(at, from)) != std::string_view::npos; from = found + 1) {
        parts.emplace_back(text.substr(from, found - from));
    }
    parts.emplace_back(text.substr(from));
    return parts;
}

// The digits come from numbers_after, which yields only non-empty runs of 0 to 9, so a failure
// here can only mean a value beyond 64 bits signed.
std::int64_t whole_from_digits(std::string_view digits, const Command& command) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        throw command.refusal("the number " + std::string(digits) + " is too large");
    }
    return value;
}

// Whether a real too far from 1 for a double is too close to zero rather than too large: the power
// of ten of its first significant digit, with the exponent added, is negative.
bool too_small(std::string_view body) {
    const std::size_t exponent_at = body.find_first_of("eE");
    const std::string_view mantissa = body.substr(0, exponent_at);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return true;
    // Counts places from the decimal point: in 123.5 the point is at 3 and the first digit at 0,
    // giving 2; in 0.004 they are at 1 and 4, giving -3.
    const std::int64_t power =
        first < point ? static_cast<std::int64_t>(point - first) - 1 : -static_cast<std::int64_t>(first - point);
    if (exponent_at == std::string_view::npos) return power < 0;
    std::string_view exponent = body.substr(exponent_at + 1);
    const bool negative = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) exponent.remove_prefix(1);
    constexpr std::int64_t kFarBeyondAnyMantissa = std::int64_t{1} << 40;
    // from_chars leaves its target alone when the exponent overflows, so this starting value then
    // stands for it. The cap below also keeps the final sum from overflowing.
    std::int64_t value = kFarBeyondAnyMantissa;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), value);  // too long: stays far
    value = std::min(value, kFarBeyondAnyMantissa);
    return power + (negative ? -value : value) < 0;
}

// A parameter piece after '%' removal: a real when it holds a '.', else a whole number; either
// with an optional leading sign.
Number parse_number(std::string_view piece, const Command& command) {
    const auto refuse = [&](std::string_view why) -> Error {
        return command.refusal("the parameter \"" + std::string(piece) + "\" " + std::string(why));
    };
    std::string_view body = piece;
    bool negative = false;
    // The sign is taken off by hand because from_chars accepts no '+', and because the
    // whole-number path reads an unsigned magnitude.
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    // from_chars alone would take "inf", "nan", signs after the sign and hexadecimal forms.
    const bool plain = !body.empty() && body.find_first_not_of("0123456789.eE+-") == std::string_view::npos &&
                       (std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.');
    if (!plain) throw refuse("is not a number");
    const char* const first = body.data();
    const char* const last = body.data() + body.size();
    // The point alone decides the kind: "1.0e5" is read as a real, while "1e5" goes to the
    // whole-number path, stops at the 'e' and is refused.
    if (piece.find('.') != std::string_view::npos) {
        const RealRead read = read_real(body);
        if (read.error == std::errc::result_out_of_range)
            throw refuse(too_small(body) ? "is too small" : "is too large");
        if (read.error != std::errc() || read.used != body.size() || !std::isfinite(read.value))
            throw refuse("is not a number");
        return Number::real(negative ? -read.value : read.value);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude);
    if (error == std::errc::result_out_of_range) throw refuse("is too large");
    if (error != std::errc() || end != last) throw refuse("is not a number");
    constexpr std::uint64_t kLargest = static_cast<std::uint64_t>(INT64_MAX);
    // The negative side reaches one further: -9223372036854775808 is accepted, the same digits
    // without the minus are too large.
    if (magnitude > kLargest + (negative ? 1 : 0)) throw refuse("is too large");
    // INT64_MIN is named outright because its magnitude has no positive int64_t to negate.
    if (negative) return Number::whole(magnitude == kLargest + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude));
    return Number::whole(static_cast<std::int64_t>(magnitude));
}

// The special instructions: which symbol fills which condition.
enum class Condition { greater_than, less_than, not_equals, equals, chance, excepts };
struct ConditionSymbol {
    char symbol;
    Condition condition;
};
constexpr ConditionSymbol kConditionSymbols[] = {
    {'>', Condition::greater_than}, {'<', Condition::less_than}, {'!', Condition::not_equals},
    {'=', Condition::equals},       {'%', Condition::chance},    {'$', Condition::excepts},
};

// Scans the whole block once per symbol, so the conditions may stand in any order: ">5<10" sets
// greater_than to 5 and less_than to 10. The '>', '<' and '%' conditions keep only their first
// number, the other three keep the full list.
void read_conditions(std::string_view instructions, Command& command) {
    for (const auto& [symbol, condition] : kConditionSymbols) {
        std::vector<std::int64_t> numbers;
        for (const std::string& digits : numbers_after(instructions, symbol)) {
            numbers.push_back(whole_from_digits(digits, command));
        }
        if (numbers.empty()) continue;
        switch (condition) {
            case Condition::greater_than: command.greater_than = numbers.front(); break;
            case Condition::less_than: command.less_than = numbers.front(); break;
            case Condition::not_equals: command.not_equals = numbers; break;
            case Condition::equals: command.equals = numbers; break;
            case Condition::chance:
                // A written chance of 0 leaves the field as the Command started out.
                if (numbers.front() != 0) command.chance = numbers.front();
                break;
            case Condition::excepts: command.excepts = numbers; break;
        }
    }
}

// A piece of the user's text inside a one-line warning: line breaks are shown as \n.
std::string one_line(std::string_view text) { return replace_all(std::string(text), "\n", "\\n"); }

void warn_text_outside_bars(std::string_view text, const MessageSink& warnings) {
    for (const std::string& piece : scan_items(text, '|', '|').skipped) {
        if (const std::string_view ignored = trimmed(piece); !ignored.empty()) {
            warnings("warning: text outside bars is not a command and was ignored: \"" + one_line(ignored) + "\"");
        }
    }
}

}  // namespace

// There is always one more skipped piece than there are items. For "|a| x |b" the item is "a" and
// the skipped pieces are an empty one and " x |b".
DelimitedItems scan_items(std::string_view text, char start, char end) {
    DelimitedItems scan;
    std::size_t gap = 0;  // where the text not inside an item began
    std::size_t at = 0;
    while ((at = text.find(start, at)) != std::string_view::npos) {
        const std::size_t close = text.find_first_of(std::string{end, '\n'}, at + 1);
        // Every later start meets the same missing end or line break, so none of them opens an
        // item either: skipping to there keeps the scan linear.
        if (close == std::string_view::npos) break;
        if (text[close] != end) {
            // Only the search position moves; gap stays, so the unclosed start and the text after
            // it end up in the next skipped piece.
            at = close + 1;
            continue;
        }
        scan.skipped.emplace_back(text.substr(gap, at - gap));
        scan.items.emplace_back(text.substr(at + 1, close - at - 1));
        // Resuming after the closing character keeps it from opening another item: "|a|b|" yields
        // "a" alone.
        at = gap = close + 1;
    }
    scan.skipped.emplace_back(text.substr(gap));
    return scan;
}

std::vector<std::string> get_all_substrings(std::string_view text, char start, char end) {
    return scan_items(text, start, end).items;
}

std::vector<std::string> numbers_after(std::string_view text, char symbol) {
    std::vector<std::string> numbers;
    for (std::size_t at = 0; (at = text.find(symbol, at)) != std::string_view::npos;) {
        // This is npos when nothing but spaces follows; the digit loop then does not run, and the
        // check after it rejects the position.
        std::size_t digits = text.find_first_not_of(' ', at + 1);
        std::size_t end = digits;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (digits != std::string_view::npos && end > digits) {
            numbers.emplace_back(text.substr(digits, end - digits));
            at = end;
        } else {
            ++at;
        }
    }
    return numbers;
}

// Only the items themselves, slashes included, are taken out: a command that merely holds an
// item's text keeps it (taking every occurrence out broke commands such as |random_sfx 60| next
// to /random_sfx/).
namespace {

struct ExpandedCommands {
    std::string written;   // the player's own text, items and slashes taken out
    std::string expanded;  // the commands the items stand for
};

ExpandedCommands expand_items(std::string_view commands) {
    // The added " /" closes an item left open at the end, so "/name" is read as the item "name "
    // with its space. When nothing is open, the extra slash falls into the skipped text and is
    // removed below.
    const DelimitedItems scan = scan_items(std::string(commands) + " /", '/', '/');
    std::string text;
    for (const std::string& piece : scan.skipped) text += piece;
    return {replace_all(std::move(text), "/", ""), standard(scan.items) + custom(scan.items)};
}

}  // namespace

std::string with_items_expanded(std::string_view commands) {
    ExpandedCommands parts = expand_items(commands);
    return parts.written + parts.expanded;
}

// Traced for "marth_damage [>4] 3:5": the block ">4" sets greater_than and is cut out, leaving
// "marth_damage 3:5". The split gives "marth" and "damage 3:5", so property_index is 1. The last
// phrase is then trimmed to "damage", and the parameters are 3 and 5 with separator true.
Command parse_flag(std::string_view command) {
    Command parsed;
    parsed.written = std::string(command);
    parsed.text = parsed.written;

    const std::vector<std::string> brackets = get_all_substrings(parsed.text, '[', ']');
    if (!brackets.empty()) {
        // Only the first bracketed block is read for conditions.
        const std::string& instructions = brackets.front();
        if (const std::size_t at = TextSearch(instructions).find(parsed.text);
            !instructions.empty() && at != std::string::npos) {
            parsed.text.erase(at, instructions.size());
        }
        parsed.text = replace_all(std::move(parsed.text), " [", "");
        parsed.text = replace_all(std::move(parsed.text), "] ", " ");
        read_conditions(instructions, parsed);
    }

    parsed.key_phrases = split(parsed.text, '_');
    parsed.property_index = parsed.key_phrases.size() - 1;
    std::string& last = parsed.key_phrases.back();
    const std::vector<std::string> words = split(last, ' ');
    if (words.size() > 1) {
        const std::string parameters = words[1];
        last = replace_all(std::move(last), " " + parameters, "");
        // Empty pieces are not dropped: "3:" gives a second, empty piece, which parse_number
        // refuses.
        for (std::string piece : split(parameters, ':')) {
            if (piece.find('%') != std::string::npos) {
                piece = replace_all(std::move(piece), "%", "");
                // One '%' marks the whole command: "10:20%" gives 10 and 20 with percents true.
                parsed.percents = true;
            }
            parsed.parameters.push_back(parse_number(piece, parsed));
        }
        parsed.separator = parsed.parameters.size() >= 2;
    }
    return parsed;
}

CommandList parse_flags(std::string_view commands, const MessageSink& warnings) {
    const ExpandedCommands parts = expand_items(commands);
    std::string text = parts.written + parts.expanded;
    // Must run before the element names are replaced, so that a warning quotes the player's words
    // and not numbers.
    if (warnings) warn_text_outside_bars(text, warnings);
    // An element's number is its index in the table. Names are replaced wherever they occur in the
    // text, in table order, so a name that contained an earlier one would be broken up before its
    // own turn.
    for (std::size_t number = 0; number < std::size(kElements); ++number) {
        if (kElements[number].written_in_commands)
            text = replace_all(std::move(text), kElements[number].name, std::to_string(number));
    }
    CommandList list;
    for (const std::string& command : get_all_substrings(text, '|', '|')) list.commands.push_back(parse_flag(command));
    // The player's commands come first; the rest are the items'.
    const std::size_t written = get_all_substrings(parts.written, '|', '|').size();
    for (std::size_t i = written; i < list.commands.size(); ++i) list.commands[i].from_item = true;
    return list;
}

}  // namespace pebble
