#include "engine/command_reach.hpp"

#include <algorithm>

#include "engine/dispatch.hpp"
#include "engine/key_phrases.hpp"
#include "events/event_registry.hpp"
#include "events/hitbox.hpp"
#include "events/model_tags.hpp"
#include "events/throw_event.hpp"
#include "fighters/fighter.hpp"

namespace pebble {
namespace {

std::string quoted_list(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "\"" : ", \"") + word + "\"";
    return text;
}

std::string counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A command that names a hitbox or a throw but a property neither has: its property word was
// taken as one more tag, so the command asks for records no kind can be.
bool names_a_missing_field(const Flag& flag, const std::vector<std::string>& tags) {
    const std::string& property = flag.key_phrases[flag.property_index];
    const bool record_kind = std::any_of(tags.begin(), tags.end(), [](const std::string& tag) {
        return tag == model_tags::kHitbox || tag == model_tags::kThrow || tag == model_tags::kProjectile;
    });
    return record_kind && !bits::find_field(HITBOX_FIELDS, property) && !bits::find_field(THROW_FIELDS, property);
}

}  // namespace

void CommandReach::add(const std::vector<SelectedRecord>& selected) {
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
    if (wrapped++ == 0) wrapped_field = field;
}

bool animates(const Subaction& subaction, const std::vector<std::string>& tags) {
    return compare_tags(subaction.tags, tags) && subaction.subroutine_events.empty() && subaction.goto_events.empty();
}

std::optional<CommandReach> command_reach(const Flag& flag, std::vector<Fighter>& fighters,
                                          const EventRegistry& events) {
    CommandReach reach;
    switch (dispatch_row(flag).action) {
        case Action::every_fighter: {
            const std::vector<std::string> tags = get_tag_keys(flag);
            for (Fighter& fighter : fighters) reach.add(select_records(fighter, tags, TagVocabulary(fighter)));
            return reach;
        }
        case Action::one_fighter:
            if (Fighter* fighter = get_fighter(flag.key_phrases.front(), fighters)) {
                reach.add(select_records(*fighter, get_tag_keys(flag), TagVocabulary(*fighter)));
            }
            return reach;
        case Action::animation: {
            const std::vector<std::string> tags = animation_tags(flag);
            for (const Fighter& fighter : fighters) {
                const auto count = static_cast<std::size_t>(
                    std::count_if(fighter.subactions.begin(), fighter.subactions.end(),
                                  [&](const Subaction& subaction) { return animates(subaction, tags); }));
                reach.subactions += count;
                if (count > 0) ++reach.fighters;
            }
            return reach;
        }
        case Action::exclude:
            reach.hitboxes = static_cast<std::size_t>(
                std::count_if(events.all_hitboxes.begin(), events.all_hitboxes.end(),
                              [&](const auto& hitbox) { return hitbox->check_tags(flag.key_phrases[1]); }));
            return reach;
        case Action::normalize:
        case Action::gecko:
        case Action::common:
        case Action::shuffle:
        case Action::random: return std::nullopt;
    }
    return std::nullopt;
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
    return reach.fighters > 0 ? counted(reach.fighters, "fighter", "fighters") + ": " + parts : parts;
}

std::optional<std::string> why_nothing_selected(const Flag& flag, const CommandReach& reach) {
    if (!reach.empty()) return std::nullopt;
    const Action action = dispatch_row(flag).action;
    if (action == Action::exclude) return "no hitbox has a tag inside \"" + flag.key_phrases[1] + "\"";
    if (action == Action::animation) {
        const std::vector<std::string> tags = animation_tags(flag);
        return "no subaction without subroutine or goto events has " +
               (tags.empty() ? std::string("any tags") : "the tags " + quoted_list(tags));
    }
    if (action != Action::every_fighter && action != Action::one_fighter) return std::nullopt;
    const std::vector<std::string> tags = get_tag_keys(flag);
    if (names_a_missing_field(flag, tags)) {
        return "no hitbox or throw has a field \"" + flag.key_phrases[flag.property_index] + "\"";
    }
    const std::string whose =
        action == Action::one_fighter
            ? " of " + std::string(roster_fighter(flag.key_phrases.front()).value_or("no fighter"))
            : "";
    return "no hitbox, throw or attribute" + whose + " has the tags " + quoted_list(tags);
}

std::string changes_nothing(const Flag& flag, const std::string& why) {
    return flag.quoted() + " changes nothing in this image: " + why;
}

std::optional<std::string> wrapped_values(const Flag& flag, const CommandReach& reach) {
    if (reach.wrapped == 0) return std::nullopt;
    const bits::Field& field = *reach.wrapped_field;
    return flag.quoted() + " computes " + counted(reach.wrapped, "value", "values") + " that the field " +
           std::string(field.name) + " cannot hold (0 to " + std::to_string((std::uint64_t{1} << field.width()) - 1) +
           "); each keeps its low " + std::to_string(field.width()) + " bits";
}

}  // namespace pebble
