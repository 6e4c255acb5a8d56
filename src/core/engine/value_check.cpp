#include "engine/value_check.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/dispatch.hpp"
#include "engine/key_phrases.hpp"
#include "events/hitbox.hpp"
#include "events/throw_event.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// The parameters a change uses: one stored as written, or the two bounds of a range.
std::vector<Number> used_parameters(const Command& command) {
    const std::size_t used = std::min<std::size_t>(command.parameters.size(), 2);
    return {command.parameters.begin(), command.parameters.begin() + static_cast<std::ptrdiff_t>(used)};
}

std::string range_text(const Command& command) {
    return command.parameters[0].text() + ":" + command.parameters[1].text();
}

// A range of whole numbers without '%' is an integer draw from the first to the second.
bool integer_range(const Command& command) {
    return command.parameters.size() >= 2 && !command.percents && !command.parameters[0].is_real() &&
           !command.parameters[1].is_real();
}

void check_integer_range(const Command& command) {
    if (!integer_range(command)) return;
    const std::int64_t low = command.parameters[0].as_whole();
    const std::int64_t high = command.parameters[1].as_whole();
    if (low > high)
        throw Error("the range " + range_text(command) + " is empty: its first number is larger than its second");
    if (low == INT64_MIN && high == INT64_MAX)
        throw Error("the range " + range_text(command) + " is too wide to draw from");
}

// The narrowest hitbox or throw field of that name (their fields of one name may differ in width).
std::optional<unsigned> field_width(std::string_view name) {
    std::optional<unsigned> width;
    const auto narrower = [&](const std::optional<bits::Field>& field) {
        if (field && (!width || field->width() < *width)) width = field->width();
    };
    narrower(bits::find_field(kHitboxFields, name));
    narrower(bits::find_field(kThrowFields, name));
    return width;
}

// Numbers a hitbox or throw field stores as written: a single parameter (a '%' on it changes
// nothing), or both bounds of a plain range. They must be whole and fit the field's bits, a
// negative one in two's complement.
void check_field_numbers(const Command& command, std::string_view field, unsigned width) {
    if (command.parameters.size() >= 2 && command.percents) return;  // a percentage of the current value
    const std::int64_t lowest = -(std::int64_t{1} << (width - 1));
    const std::int64_t highest = (std::int64_t{1} << width) - 1;
    for (const Number& number : used_parameters(command)) {
        if (number.is_real() && command.parameters.size() >= 2) {
            throw Error("the range " + range_text(command) + " is not of whole numbers");
        }
        if (number.is_real()) {
            throw Error("the hitbox and throw field " + std::string(field) + " takes whole numbers, not " +
                        number.text());
        }
        if (number.as_whole() < lowest || number.as_whole() > highest) {
            throw Error("the hitbox and throw field " + std::string(field) + " (" + std::to_string(width) +
                        " bits) holds whole numbers from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                        ", not " + number.text());
        }
    }
}

std::string numbers_text(const Command& command, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += (i == from ? "" : ":") + command.parameters[i].text();
    return text;
}

bool only(const std::vector<std::string>& tags, std::string_view tag) {
    return std::all_of(tags.begin(), tags.end(), [&](const std::string& t) { return t == tag; });
}

}  // namespace

void check_fighter_values(const Command& command) {
    check_integer_range(command);
    const std::vector<std::string> tags = get_tag_keys(command);
    // Attributes are chosen by tags alone; hitboxes and throws never carry "attribute".
    if (std::find(tags.begin(), tags.end(), "attribute") != tags.end()) return;
    const std::string& property = command.key_phrases[command.property_index];
    if (only(tags, "hitbox") && !bits::find_field(kHitboxFields, property)) {
        throw Error("Hitbox has no field \"" + property + "\"");
    }
    if (only(tags, "throw") && !bits::find_field(kThrowFields, property)) {
        throw Error("Throw has no field \"" + property + "\"");
    }
    if (const std::optional<unsigned> width = field_width(property)) check_field_numbers(command, property, *width);
}

std::vector<std::string> number_warnings(const Command& command) {
    std::vector<std::string> warnings;
    const std::size_t read = dispatch_row(command).numbers_read;
    const std::size_t given = command.parameters.size();
    if (read > 0 && given > read) {
        warnings.push_back(command.quoted() + " takes only " + (read == 1 ? "its first number, " : "the range ") +
                           numbers_text(command, 0, read) + "; the " + numbers_text(command, read, given) +
                           " after it is ignored");
    }
    if (read > 0 && given == 1 && command.percents) {
        warnings.push_back(command.quoted() + " takes " + command.parameters[0].text() +
                           " as a plain number: a '%' on a single number has no effect");
    }
    return warnings;
}

void check_common_values(const Command& command, const CommonConstant& constant) {
    check_integer_range(command);
    if (command.parameters.size() >= 2 && command.percents) return;  // a percentage of the current value
    if (command.parameters.size() >= 2 && constant.integer && !integer_range(command) &&
        command.parameters[0] != command.parameters[1]) {
        throw Error("the common constant " + std::string(constant.name) + " takes whole numbers, and the range " +
                    range_text(command) + " draws fractions");
    }
    for (const Number& number : used_parameters(command)) check_constant_value(constant, number.as_double());
}

}  // namespace pebble
