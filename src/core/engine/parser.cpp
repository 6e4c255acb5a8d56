#include "engine/parser.hpp"

#include <charconv>
#include <cmath>

#include "engine/expansions.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// Every occurrence of `pattern` (when not empty) replaced, scanning left to right.
std::string replace_all(std::string text, std::string_view pattern, std::string_view with) {
    if (pattern.empty()) return text;
    std::string result;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(pattern, from)) != std::string::npos; from = at + pattern.size()) {
        result.append(text, from, at - from);
        result.append(with);
    }
    result.append(text, from);
    return result;
}

std::vector<std::string> split(std::string_view text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t found; (found = text.find(at, from)) != std::string_view::npos; from = found + 1) {
        parts.emplace_back(text.substr(from, found - from));
    }
    parts.emplace_back(text.substr(from));
    return parts;
}

std::int64_t whole_from_digits(std::string_view digits, const Flag& flag) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        throw Error(flag.quoted() + ": the number " + std::string(digits) + " is too large");
    }
    return value;
}

// A parameter piece after '%' removal: a real when it holds a '.', else a whole number; either
// with an optional leading sign.
Number parse_number(std::string_view piece, const Flag& flag) {
    const auto refuse = [&](std::string_view why) -> Error {
        return Error(flag.quoted() + ": the parameter \"" + std::string(piece) + "\" " + std::string(why));
    };
    std::string_view body = piece;
    bool negative = false;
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
    if (piece.find('.') != std::string_view::npos) {
        double value = 0;
        const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
        if (error == std::errc::result_out_of_range) throw refuse("is too large");
        if (error != std::errc() || end != last || !std::isfinite(value)) throw refuse("is not a number");
        return Number::real(negative ? -value : value);
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude);
    if (error == std::errc::result_out_of_range) throw refuse("is too large");
    if (error != std::errc() || end != last) throw refuse("is not a number");
    constexpr std::uint64_t kLargest = static_cast<std::uint64_t>(INT64_MAX);
    if (magnitude > kLargest + (negative ? 1 : 0)) throw refuse("is too large");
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

void read_conditions(std::string_view instructions, Flag& flag) {
    for (const auto& [symbol, condition] : kConditionSymbols) {
        std::vector<std::int64_t> numbers;
        for (const std::string& digits : get_succeeding_num(instructions, symbol)) {
            numbers.push_back(whole_from_digits(digits, flag));
        }
        if (numbers.empty()) continue;
        switch (condition) {
            case Condition::greater_than: flag.greater_than = numbers.front(); break;
            case Condition::less_than: flag.less_than = numbers.front(); break;
            case Condition::not_equals: flag.not_equals = numbers; break;
            case Condition::equals: flag.equals = numbers; break;
            case Condition::chance:
                if (numbers.front() != 0) flag.chance = numbers.front();
                break;
            case Condition::excepts: flag.excepts = numbers; break;
        }
    }
}

}  // namespace

std::vector<std::string> get_all_substrings(std::string_view text, char start, char end) {
    std::vector<std::string> items;
    std::size_t at = 0;
    while ((at = text.find(start, at)) != std::string_view::npos) {
        const std::size_t close = text.find_first_of(std::string{end, '\n'}, at + 1);
        if (close == std::string_view::npos || text[close] != end) {
            ++at;
            continue;
        }
        items.emplace_back(text.substr(at + 1, close - at - 1));
        at = close + 1;
    }
    return items;
}

std::vector<std::string> get_succeeding_num(std::string_view text, char symbol) {
    std::vector<std::string> numbers;
    for (std::size_t at = 0; (at = text.find(symbol, at)) != std::string_view::npos;) {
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

std::string get_custom_flags(std::string_view commands) {
    std::string text = std::string(commands) + " /";
    const std::vector<std::string> items = get_all_substrings(text, '/', '/');
    for (const std::string& item : items) text = replace_all(std::move(text), item, "");
    text = replace_all(std::move(text), "/", "");
    return text + standard(items) + custom(items);
}

Flag parse_flag(std::string_view command) {
    Flag flag;
    flag.written = std::string(command);
    flag.text = flag.written;

    const std::vector<std::string> brackets = get_all_substrings(flag.text, '[', ']');
    if (!brackets.empty()) {
        const std::string& instructions = brackets.front();
        if (const std::size_t at = flag.text.find(instructions); !instructions.empty() && at != std::string::npos) {
            flag.text.erase(at, instructions.size());
        }
        flag.text = replace_all(std::move(flag.text), " [", "");
        flag.text = replace_all(std::move(flag.text), "] ", " ");
        read_conditions(instructions, flag);
    }

    flag.key_phrases = split(flag.text, '_');
    flag.property_index = flag.key_phrases.size() - 1;
    std::string& last = flag.key_phrases.back();
    const std::vector<std::string> words = split(last, ' ');
    if (words.size() > 1) {
        const std::string parameters = words[1];
        last = replace_all(std::move(last), " " + parameters, "");
        for (std::string piece : split(parameters, ':')) {
            if (piece.find('%') != std::string::npos) {
                piece = replace_all(std::move(piece), "%", "");
                flag.percents = true;
            }
            flag.parameters.push_back(parse_number(piece, flag));
        }
        flag.separator = flag.parameters.size() >= 2;
    }
    return flag;
}

Flagset parse_flags(std::string_view commands) {
    std::string text = get_custom_flags(commands);
    for (const ElementName& element : ELEMENT_NAMES) text = replace_all(std::move(text), element.name, element.number);
    Flagset flagset;
    for (const std::string& command : get_all_substrings(text, '|', '|')) flagset.flags.push_back(parse_flag(command));
    return flagset;
}

}  // namespace pebble
