#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <optional>
#include <string>

// The texts the command line shows about itself: the usage, the help around the option list and
// what a player sees with no arguments at all.

// Every form of the command, one a line, and what SOURCE and OUTPUT are.
extern const char* const kUsage;
// The help's closing lines: two examples and where the commands and flags are explained.
extern const char* const kHelpFooter;
// With no arguments: the main form and the two commands a new player needs first.
extern const char* const kFirstContact;

// CLI11's help with our usage in place of its generated one, the option list without its
// markers (`Excludes:`, `REQUIRED`) and no line for the positional arguments, which the usage
// names instead.
class HelpFormatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string name) const override;
    std::string make_positionals(const CLI::App* app) const override;
    std::string make_option_opts(const CLI::Option* option) const override;
};

// The positional arguments a form of the command takes.
enum class PositionalForm { run, drawn_seed_run, flagset_run };

// What is wrong with `count` positional arguments for the form, naming what is missing
// ("missing SEED and COMMANDS") or how many it takes; nothing when the count is right.
std::optional<std::string> positional_problem(PositionalForm form, std::size_t count);
