/*
 * Counts what a command selects in an image and words the counts for messages. command_reach
 * leaves the counting to the command's dispatch row, which fills a CommandReach; rows that select
 * no records return nothing instead. The text functions read only the finished counts, so they can
 * serve a reach from a dry count or from a run alike.
 */
#include "engine/command_reach.hpp"

#include "engine/dispatch.hpp"
#include "engine/key_phrases.hpp"
#include "fighters/fighter.hpp"

namespace pebble {
namespace {

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

void CommandReach::add(const std::vector<SelectedRecord>& selected) {
    // A fighter in which nothing was selected must not count as reached, so the return comes
    // before the increment.
    if (selected.empty()) return;
    ++fighters;
    for (const SelectedRecord& record : selected) {
        if (std::holds_alternative<Hitbox*>(record))
            ++hitboxes;
        else if (std::holds_alternative<Throw*>(record))
            ++throws;
        else
            ++attributes;
    }
}

void CommandReach::note_wrapped(const bits::Field& field) {
    // The old count is tested, so only the first call stores its field. wrapped_values relies on
    // this: a count above zero means wrapped_field is set.
    if (wrapped++ == 0) wrapped_field = field;
}

bool animates(const Subaction& subaction, const std::vector<std::string>& tags) {
    return compare_tags(subaction.tags, tags) && subaction.subroutine_events.empty() && subaction.goto_events.empty();
}

std::optional<CommandReach> command_reach(const Command& command, std::vector<Fighter>& fighters,
                                          const EventRegistry& events) {
    return dispatch_row(command).reach(command, fighters, events);
}

std::string reach_text(const CommandReach& reach) {
    std::string parts;
    const auto add = [&](std::size_t count, const char* one, const char* many) {
        if (count > 0) parts += (parts.empty() ? "" : ", ") + counted(count, one, many);
    };
    add(reach.subactions, "subaction", "subactions");
    add(reach.hitboxes, "hitbox", "hitboxes");
    add(reach.throws, "throw", "throws");
    add(reach.attributes, "attribute", "attributes");
    if (parts.empty()) return "nothing";
    // Hitbox exclusion counts over the global list and leaves fighters at 0, so its text has no
    // fighter part: "4 hitboxes".
    return reach.fighters > 0 ? counted(reach.fighters, "fighter", "fighters") + ": " + parts : parts;
}

std::optional<std::string> why_nothing_selected(const Command& command, const CommandReach& reach) {
    if (!reach.empty()) return std::nullopt;
    return dispatch_row(command).why_nothing(command);
}

std::string changes_nothing(const Command& command, const std::string& why) {
    return command.quoted() + " changes nothing in this image: " + why;
}

std::optional<std::string> wrapped_values(const Command& command, const CommandReach& reach) {
    if (reach.wrapped == 0) return std::nullopt;
    const bits::Field& field = *reach.wrapped_field;
    // A field 8 bits wide holds 0 to 255, and a computed 300 keeps 44. The shift is done in 64
    // bits so that a width of 32 still gives the right maximum.
    return command.quoted() + " computes " + counted(reach.wrapped, "value", "values") + " that the field " +
           std::string(field.name) + " cannot hold (0 to " + std::to_string((std::uint64_t{1} << field.width()) - 1) +
           "); each keeps its low " + std::to_string(field.width()) + " bits";
}

}  // namespace pebble
