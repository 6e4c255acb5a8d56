/*
 * Runs the accepted commands one after another through their dispatch rows, on shared targets and
 * a shared selection cache. Each command's reach then decides whether the user is warned that it
 * selected nothing or that values wrapped. Order matters, since a later command works on what
 * earlier ones left behind.
 */
#include "engine/application.hpp"

#include <optional>
#include <string>

#include "engine/command_reach.hpp"
#include "engine/dispatch.hpp"
#include "engine/record_selection.hpp"
#include "engine/word_check.hpp"
#include "events/power_rating.hpp"
#include "util/error.hpp"
#include "util/input_warning.hpp"

namespace pebble {

void apply_commands(const AcceptedCommands& accepted, CommandTargets& targets,
                    const std::function<void(std::size_t done)>& after_each) {
    // Before any command, so the shuffles' tiers and the log see the hitboxes as loaded.
    determine_power_ratings(targets.events.all_hitboxes);
    // Lives for this one call, so selections never carry over from one list of commands to
    // another.
    SelectionCache selections;
    std::size_t done = 0;
    for (const Command& command : accepted.list().commands) {
        const std::optional<CommandReach> reach = for_command(command, [&]() -> std::optional<CommandReach> {
            const DispatchRow& row = dispatch_row(command);
            // Only a run of commands on every fighter shares its selections (record_selection.hpp).
            if (row.action != Action::every_fighter) selections.forget();
            return row.apply(command, targets, selections);
        });
        // Reported before the checks below, so commands that skip them are counted too.
        if (after_each) after_each(++done);
        // Without a reach there is nothing to judge, and commands that come from an item are not
        // warned about.
        if (!reach || command.from_item) continue;
        if (const std::optional<std::string> why = why_nothing_selected(command, *reach)) {
            warn_input(targets.messages, targets.strict, changes_nothing(command, *why));
        }
        if (const std::optional<std::string> wrapped = wrapped_values(command, *reach)) {
            warn_input(targets.messages, targets.strict, *wrapped);
        }
    }
}

}  // namespace pebble
