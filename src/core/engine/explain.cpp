/*
 * Turns a command string into a readable report without changing any record. The vetting parses
 * the commands and says which ones are refused; the loop then writes one block per command and
 * tries the steps that only the explanation takes, Gecko layout and selection in an image. A
 * refusal is written into its block and the loop goes on, so one bad command does not hide the
 * rest. The first refusal that counts is kept for the caller, and runnable follows from it.
 */
#include "engine/explain.hpp"

#include <algorithm>

#include "engine/command_reach.hpp"
#include "engine/command_vetting.hpp"
#include "engine/dispatch.hpp"
#include "engine/parser.hpp"
#include "engine/value_check.hpp"
#include "engine/word_check.hpp"
#include "gecko/gecko_explain.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// Show has to return a std::string, because its result is added to a plain literal.
template <typename List, typename Show>
std::string joined(const List& list, Show show) {
    std::string text;
    for (const auto& item : list) text += (text.empty() ? "" : ", ") + show(item);
    return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The percent signs are mentioned only for a range, so the separator is tested first. 1:4 reads
// "1, 4 (a range)" and 80%:125% reads "80, 125 (a range in percent of the current value)".
std::string parameters_line(const Command& command) {
    if (command.parameters.empty()) return "none";
    std::string text = joined(command.parameters, [](const Number& number) { return number.text(); });
    if (!command.separator) return text;
    if (!command.percents) return text + " (a range)";
    // Animation speeds and the rest of the language read '%' differently.
    if (dispatch_row(command).action == Action::animation) return text + " (a range; '%' is ignored here)";
    text += " (a range in percent of the current value)";
    return text;
}

// The order is fixed, whatever the order in the bracket: [<40 >0] reads "greater than 0; less than
// 40". The limits are optionals tested for presence, so a limit of 0 is still shown.
std::string conditions_line(const Command& command) {
    const auto numbers = [](const std::vector<std::int64_t>& list) {
        return joined(list, [](std::int64_t number) { return std::to_string(number); });
    };
    std::string text;
    const auto add = [&](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
    if (command.greater_than) add("greater than " + std::to_string(*command.greater_than));
    if (command.less_than) add("less than " + std::to_string(*command.less_than));
    if (!command.not_equals.empty()) add("not " + numbers(command.not_equals));
    if (!command.equals.empty()) add("one of " + numbers(command.equals));
    if (command.chance) add("chance " + std::to_string(*command.chance));
    if (!command.excepts.empty()) add("never draws " + numbers(command.excepts));
    return text.empty() ? "none" : text;
}

// An empty result means that no reach could be worked out, which is not the same as a command that
// selects nothing; that one gets a line with the reason.
std::string selection_lines(const Command& command, const LoadedRecords& image) {
    const std::optional<CommandReach> reach = command_reach(command, image.fighters, image.events);
    if (!reach) return "";
    const std::optional<std::string> why = why_nothing_selected(command, *reach);
    return "   selects in this image: " + (why ? "nothing (" + *why + ")" : reach_text(*reach)) + "\n";
}

}  // namespace

Explanation explain_commands(std::string_view commands, const GameKit& kit, const LoadedRecords* image) {
    std::string warnings;
    const VettedCommands vetted =
        vet_commands(commands, kit, [&](const std::string& line) { warnings += line + "\n"; });
    const CommandList& list = vetted.list;
    Explanation explanation;
    explanation.text =
        warnings + std::to_string(list.commands.size()) + (list.commands.size() == 1 ? " command\n" : " commands\n");
    // What only the explanation finds (a Gecko code without room, a selection it cannot make),
    // for when the run's own vetting refuses nothing.
    std::optional<std::string> found_here;
    // Gecko codes take their room in command order, as in a run on the supported image.
    GeckoLayout gecko_layout(kSupportedExecutableSize);
    for (std::size_t number = 0; number < list.commands.size(); ++number) {
        const Command& parsed = list.commands[number];
        // Both lists are read with the same index, so the vetting must keep one entry per command
        // in the same order.
        const VettedCommand& command = vetted.commands[number];
        std::string& text = explanation.text;
        text += std::to_string(number + 1) + ". |" + parsed.written + "|\n";
        text += "   key phrases: " + joined(parsed.key_phrases, quoted) + "\n";
        text += "   parameters: " + parameters_line(parsed) + "\n";
        text += "   conditions: " + conditions_line(parsed) + "\n";
        text += "   acts on: " + dispatch_row(parsed).acts_on(parsed) + "\n";
        // As in a run, only the player's own commands are warned of.
        if (!parsed.from_item) {
            for (const std::string& warning : number_warnings(parsed)) text += "   warning: " + warning + "\n";
        }
        // A refused command skips the steps below, so it takes no room in gecko_layout and selects
        // nothing.
        if (command.refused) {
            text += "   refused: " + std::string(command.refused->what()) + "\n";
        } else {
            try {
                if (dispatch_row(parsed).action == Action::gecko) {
                    text += explain_gecko_code(parsed.key_phrases[1], parsed.quoted(), gecko_layout);
                }
                // Shares the try block with the Gecko step, so a code that fails there gets no
                // selection line.
                if (image) text += selection_lines(parsed, *image);
            } catch (const Error& error) {
                text += "   refused: " + std::string(error.what()) + "\n";
                if (!found_here) found_here = parsed.claimed(error).what();
            }
        }
        // Stands outside the branches above, so a block can carry the kit's refusal as well as
        // another one.
        if (command.kit) text += "   refused: " + *command.kit + "\n";
    }
    // A refusal from the vetting wins over found_here, even when found_here came from an earlier
    // command.
    if (const std::optional<Error> refusal = vetted.refusal()) {
        explanation.refusal = refusal->what();
        // The kit's refusal reads as its "refused:" line does: the kit, not the command, is at fault.
        if (refusal->kind() == RefusalKind::kit_ability) {
            // The search result is used without a check: a refusal of this kind relies on at least
            // one command having its kit text set.
            explanation.refusal =
                *std::find_if(vetted.commands.begin(), vetted.commands.end(), [](const VettedCommand& command) {
                     return command.kit.has_value();
                 })->kit;
        }
    } else if (found_here) {
        explanation.refusal = *found_here;
    }
    explanation.runnable = explanation.refusal.empty();
    return explanation;
}

}  // namespace pebble
