/*
 * Holds the command line's fixed texts and judges whether the number of positional arguments suits
 * the form of the run. HelpFormatter puts the hand-written usage into CLI11's help in place of the
 * generated one. positional_problem() takes a form's limits and wording from form_arguments() and
 * returns either nothing or a message, which main prints above kUsage. Nothing here keeps state.
 */
#include "usage.hpp"

#include <array>
#include <string_view>

#include "util/version.hpp"

// PEBBLE_VERSION must be a string literal macro, since it is joined to its neighbours at compile
// time. The text has no final newline; those who print it add one.
const char* const kUsage =
    "usage: pebblestorm [--log] [--report] [--quiet] [--progress] [--strict] [-C DIR] SOURCE OUTPUT SEED COMMANDS "
    "[BUILDCODE]\n"
    "       pebblestorm [--log] [--report] [--quiet] [--progress] [-C DIR] --random-seed SOURCE OUTPUT COMMANDS "
    "[BUILDCODE]\n"
    "       pebblestorm [--log] [--report] [--quiet] [--progress] [-C DIR] (--flagset TEXT | --flagset-file FILE) "
    "[--random-seed] SOURCE OUTPUT\n"
    "       pebblestorm [-C DIR] --explain [SOURCE] COMMANDS\n"
    "       pebblestorm [-C DIR] --list-flags\n"
    "       pebblestorm --list-words [KIND]\n"
    "       pebblestorm [-C DIR] --make-kit SOURCE\n"
    "SOURCE is an image FILE; OUTPUT an image FILE or a folder, which gets \"SEED - Pebblestorm v" PEBBLE_VERSION
    ".iso\"\ninside it. Paths are relative to DIR when -C DIR is given.";

// Ends without a newline because main appends a paragraph that starts with one.
const char* const kHelpFooter =
    "Examples:\n"
    "  pebblestorm melee.iso storm.iso pebbles \"/random_hitboxes/ |hitbox_damage [%10] 1:30|\"\n"
    "  pebblestorm --flagset \"/seed pebbles/ /random_hitboxes/ /random_sounds/\" melee.iso storm.iso\n"
    "The flags and their /items/ for --flagset are listed by --list-flags (from Data/*.json); the\n"
    "README says how to write a flagset. The commands (bars, key phrases, conditions, ranges) are\n"
    "explained in docs/commands.md; --explain shows how COMMANDS read.";

// Printed as it stands when the program is started without arguments, so it carries its own final
// newline.
const char* const kFirstContact =
    "usage: pebblestorm SOURCE OUTPUT SEED COMMANDS [BUILDCODE]\n"
    "Makes a randomized copy of your own clean disc image. To start:\n"
    "  pebblestorm --make-kit melee.iso\n"
    "      once: makes the game kit's missing files from your disc\n"
    "  pebblestorm melee.iso \"my seed.iso\" \"my seed\" \"/random_hitboxes/ /random_throws/\"\n"
    "      makes a randomized copy with the seed \"my seed\"\n"
    "pebblestorm --help lists every option; docs/commands.md explains the commands.\n";

// main registers one catch-all positional, from which CLI11 could not tell the forms apart, so its
// arguments are ignored.
std::string HelpFormatter::make_usage(const CLI::App*, std::string) const { return std::string(kUsage) + "\n"; }

// Empty, or the help would list the catch-all "arguments" as if it were something to type.
std::string HelpFormatter::make_positionals(const CLI::App*) const { return ""; }

// Shows just the type name, such as FILE, without the further notes CLI11 adds, such as which
// options exclude each other.
std::string HelpFormatter::make_option_opts(const CLI::Option* option) const {
    return option->get_type_name().empty() ? "" : " " + option->get_type_name();
}

namespace {

// The limits and wording for one form. Names in `required` stand in the order they are typed;
// slots from required_count on are empty and must not be read. `most` also counts the optional
// BUILDCODE where the form takes one.
struct FormArguments {
    std::string_view takes;     // how the form's arguments read in a message
    std::string_view too_many;  // the likely slip behind too many of them
    std::array<std::string_view, 4> required;
    std::size_t required_count;
    std::size_t most;
};

constexpr FormArguments form_arguments(PositionalForm form) {
    if (form == PositionalForm::flagset_run) {
        return {"a run from a flagset takes SOURCE OUTPUT",
                "the seed and commands come from the flagset",
                {"SOURCE", "OUTPUT"},
                2,
                2};
    }
    if (form == PositionalForm::drawn_seed_run) {
        return {"a run with --random-seed takes SOURCE OUTPUT COMMANDS [BUILDCODE]",
                "the seed is drawn, so there is no SEED",
                {"SOURCE", "OUTPUT", "COMMANDS"},
                3,
                4};
    }
    // The plain run is what remains once the other two forms are ruled out; a new form needs its
    // own branch above, or it would get these limits.
    return {"a run takes SOURCE OUTPUT SEED COMMANDS [BUILDCODE]",
            "a seed or commands with spaces go in quotes",
            {"SOURCE", "OUTPUT", "SEED", "COMMANDS"},
            4,
            5};
}

}  // namespace

// An empty result means the count fits. Only the number is checked, not what the arguments say.
std::optional<std::string> positional_problem(PositionalForm form, std::size_t count) {
    const FormArguments arguments = form_arguments(form);
    if (count > arguments.most) {
        return "too many arguments: " + std::to_string(count) + " given; " + std::string(arguments.takes) + " (" +
               std::string(arguments.too_many) + ")";
    }
    if (count >= arguments.required_count) return std::nullopt;
    std::string missing;
    // Arguments fill from the left, so the missing ones are the names from `count` on. A plain run
    // given 1 yields "OUTPUT, SEED and COMMANDS".
    for (std::size_t i = count; i < arguments.required_count; ++i) {
        // The first name is tested before the last, so a single missing name gets no "and" in
        // front.
        missing += i == count ? "" : i + 1 == arguments.required_count ? " and " : ", ";
        missing += arguments.required[i];
    }
    return "missing " + missing + "; " + std::string(arguments.takes);
}
