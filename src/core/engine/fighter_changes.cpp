/*
 * Applies one parsed command to the records it selects in one fighter or in all of them. Both
 * public functions build a FighterCommand, get the selected records, change them one by one and
 * add the selection to the reach they return. Hitboxes and throws go through a bit field found by
 * name, attributes through their own value. New values may be drawn from the shared random source
 * in targets, so the order of fighters and records decides which draw each one gets.
 */
#include "engine/fighter_changes.hpp"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/command_targets.hpp"
#include "engine/key_phrases.hpp"
#include "engine/record_selection.hpp"
#include "engine/value_draws.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// What a command on fighters needs of its parsed form, worked out once for all fighters and objects.
// The field is looked up for each record kind at the first record of that kind the command
// reaches, so a name the kind lacks is an error only where such a record matches.
struct FighterCommand {
    explicit FighterCommand(const Command& parsed) : parsed(parsed), tags(get_tag_keys(parsed)) {}

    // Any Record other than Hitbox uses the throw slot, so a third record kind would need a slot
    // of its own.
    template <typename Record>
    const bits::Field& field() {
        std::optional<bits::Field>& field = std::is_same_v<Record, Hitbox> ? hitbox_field : throw_field;
        if (!field) field = Record::field(parsed.key_phrases[parsed.property_index]);
        return *field;
    }

    // Held by reference: the command must outlive this object.
    const Command& parsed;
    const std::vector<std::string> tags;
    std::optional<bits::Field> hitbox_field;
    std::optional<bits::Field> throw_field;
    CommandReach reach;
};

template <typename Record>
void change_record(Record& record, FighterCommand& command, CommandTargets& targets) {
    const bits::Field& field = command.field<Record>();
    const auto current = Number::whole(static_cast<std::int64_t>(record.get(field)));
    const std::optional<Number> value = changed_value(current, command.parsed, false, targets.random, targets.messages);
    // No value means that the record stays as it is.
    if (!value) return;
    if (value->is_real()) {
        throw Error(std::string(record.class_name()) + " field " + std::string(field.name) +
                    " takes whole numbers, not " + value->text());
    }
    record.set(field, value->as_whole());
    // Reading the field back shows whether it could hold the result. If a field kept just 8 bits,
    // for example, 300 would come back as 44. Only percent commands are noted this way.
    if (command.parsed.percents && static_cast<std::int64_t>(record.get(field)) != value->as_whole()) {
        command.reach.note_wrapped(field);
    }
}

// Unlike change_record, this accepts a real result, since the value is stored through a double.
void attribute_changes(Attribute& attribute, const Command& command, CommandTargets& targets) {
    const std::optional<Number> value = changed_value(current_value(attribute.value(), attribute.integer), command,
                                                      true, targets.random, targets.messages);
    if (value) attribute.set_value(value->as_double());
}

void apply_changes(Fighter& fighter, FighterCommand& command, const std::vector<SelectedRecord>& selected,
                   CommandTargets& targets) {
    with_context(fighter.name, [&] {
        for (const SelectedRecord& record : selected) {
            if (Hitbox* const* hitbox = std::get_if<Hitbox*>(&record)) {
                change_record(**hitbox, command, targets);
            } else if (Throw* const* throw_event = std::get_if<Throw*>(&record)) {
                change_record(**throw_event, command, targets);
            } else {
                // std::get throws for any other alternative, so a new kind of record needs its own
                // branch before this one.
                attribute_changes(*std::get<Attribute*>(record), command.parsed, targets);
            }
        }
    });
}

}  // namespace

CommandReach apply_changes(Fighter& fighter, const Command& parsed, CommandTargets& targets) {
    FighterCommand command(parsed);
    // The selection is complete before the first change, so a changed value cannot alter which
    // records are chosen.
    const std::vector<SelectedRecord> selected = select_records(fighter, command.tags, TagVocabulary(fighter));
    apply_changes(fighter, command, selected, targets);
    command.reach.add(selected);
    return command.reach;
}

CommandReach apply_changes_to_every_fighter(const Command& parsed, CommandTargets& targets,
                                            SelectionCache& selections) {
    // One object serves the whole loop, so a field found for one fighter is reused for the next.
    FighterCommand command(parsed);
    for (std::size_t i = 0; i < targets.fighters.size(); ++i) {
        Fighter& fighter = targets.fighters[i];
        // The cache is asked by list position, so the index must belong to this same fighter.
        const std::vector<SelectedRecord>& selected = selections.selected(i, fighter, command.tags);
        apply_changes(fighter, command, selected, targets);
        command.reach.add(selected);
    }
    return command.reach;
}

}  // namespace pebble
