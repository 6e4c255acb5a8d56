// pebblestorm SOURCE OUTPUT SEED COMMANDS [BUILDCODE]: one generation run without the window.
// pebblestorm --explain COMMANDS: how a command string reads, without any image.
// pebblestorm --flagset TEXT SOURCE OUTPUT: the run the window makes from its flagset text.
// pebblestorm --make-kit SOURCE: the game kit's missing files, made from the player's own image.
// pebblestorm --list-flags: the catalogues' flags with their flagset items.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disc/delta_patch.hpp"
#include "engine/explain.hpp"
#include "engine/word_listing.hpp"
#include "flagset/flag_listing.hpp"
#include "flagset/flagset_commands.hpp"
#include "flagset/flagset_file.hpp"
#include "platform/run_memory.hpp"
#include "progress_line.hpp"
#include "run/flagset_request.hpp"
#include "run/game_kit.hpp"
#include "run/generation_run.hpp"
#include "run/image_explanation.hpp"
#include "run/installed_copy.hpp"
#include "run/make_kit.hpp"
#include "run/output_name.hpp"
#include "usage.hpp"
#include "util/error.hpp"
#include "util/program_folder.hpp"
#include "util/random_seed.hpp"
#include "util/text.hpp"
#include "util/version.hpp"

namespace {

constexpr int kUsageExit = 2;
constexpr int kSignalExitBase = 128;  // a shell reports a program ended by signal N as 128 + N

// Set by Ctrl-C, SIGTERM or SIGHUP; the run reads it at its next step or part of a copy and
// stops, leaving nothing behind. A signal handler can reach nothing else, so these are the
// process's own.
std::atomic<bool> interrupted{false};
std::atomic<int> stop_signal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void on_stop_signal(int signal) {
    stop_signal.store(signal);
    interrupted.store(true);
}

// A closed standard output (the output piped into `head`) must not end the run: writes to it
// then fail quietly instead of killing the process.
void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
    ::signal(SIGPIPE, SIG_IGN);
}

// The forms that stop before a run, and so take no SOURCE, OUTPUT, SEED or COMMANDS of their own.
constexpr const char* kFormsWithoutRun[] = {"--explain", "--list-flags", "--list-words", "--make-kit"};

std::optional<std::string> arguments_problem(const CLI::App& app, const std::vector<std::string>& positionals,
                                             bool from_flagset) {
    for (const char* form : kFormsWithoutRun) {
        if (app.count(form) == 0) continue;
        if (positionals.empty()) return std::nullopt;
        return std::string(form) + " takes no further arguments, but \"" + pebble::printable(positionals.front()) +
               "\" was given";
    }
    const PositionalForm form = from_flagset                 ? PositionalForm::flagset_run
                                : app.count("--random-seed") ? PositionalForm::drawn_seed_run
                                                             : PositionalForm::run;
    return positional_problem(form, positionals.size());
}

// Set when the terminal changes its size (and at the start), so the progress line reads the
// width again before it is next drawn.
std::atomic<bool> resized{true};

void on_resize(int) { resized.store(true); }

void watch_terminal_size() {
    struct sigaction action {};
    action.sa_handler = on_resize;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &action, nullptr);
}

// "1,460,600,832 bytes": sizes in the final lines are read at a glance.
std::string byte_count(std::uintmax_t size) {
    const std::string digits = std::to_string(size);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped + (size == 1 ? " byte" : " bytes");
}

// An error may run over lines of its own (the list of missing kit files); anything else that
// could start a line or move the cursor is escaped.
std::string error_text(std::string_view message) {
    std::string text;
    for (std::size_t start = 0;;) {
        const std::size_t end = message.find('\n', start);
        text += pebble::printable(message.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return text;
        text += '\n';
        start = end + 1;
    }
}

int fail(std::string_view message) {
    std::cerr << "error: " << error_text(message) << '\n';
    return 1;
}

// Prints how the commands read, and with an image what each selects there; exit status 1 when a
// run would refuse them.
int explain(const std::vector<std::string>& values, const std::string& folder) {
    try {
        const std::string& commands = values.back();
        const pebble::Explanation explanation =
            values.size() == 2 ? pebble::explain_commands_in_image(
                                     values.front(), commands, pebble::read_game_kit(),
                                     [](const std::string& line) { std::cout << line << '\n'; }, folder)
                               : pebble::explain_commands(commands, pebble::read_game_kit());
        std::cout << explanation.text;
        return explanation.runnable ? 0 : fail(explanation.refusal);
    } catch (const pebble::Error& error) {
        return fail(error.what());
    }
}

// The listings: one text made from the program's tables (and the catalogues), or the error.
int print_listing(const std::function<std::string()>& make) {
    try {
        std::cout << make();
        return 0;
    } catch (const pebble::Error& error) {
        return fail(error.what());
    }
}

void print_made_kit(const pebble::MadeKit& made, const std::filesystem::path& shown_folder) {
    for (const std::string& line : pebble::made_kit_lines(made, shown_folder)) std::cout << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    pebble::prepare_run_memory();
    CLI::App app{"Makes a randomized copy of a clean disc image.", "pebblestorm"};
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(std::string(kHelpFooter) +
               "\nAn installed copy keeps your files (options, custom flags, game kit, music) in " +
               pebble::user_data_folder().string() + ".");
    app.set_help_flag("-h,--help", "print this help and stop");
    std::vector<std::string> positionals;
    bool log = false;
    std::string folder;
    std::vector<std::string> explained;
    // Counted after parsing, so a missing one is named in our words.
    app.add_option("arguments", positionals)->expected(0, CLI::detail::expected_max_vector_size);
    app.add_option("--explain", explained,
                   "print how COMMANDS read (key phrases, parameters, conditions, what each acts on) and stop; "
                   "after a SOURCE image, also what each selects there")
        ->type_name("[SOURCE] COMMANDS")
        ->expected(1, 2);
    bool list = false;
    app.add_flag("--list-flags", list, "print every flag of the catalogues with its /item/, commands and description");
    std::optional<std::string> word_kind;
    app.add_option("--list-words", word_kind,
                   "print the words commands know: tags, fighters, properties, attributes, keywords, constants, "
                   "items, elements (or only those of KIND)")
        ->type_name("[KIND]")
        ->expected(0, 1);
    app.add_flag("--log", log, "also write the generation log beside the image");
    bool quiet = false;
    bool progress = false;
    app.add_flag("--quiet", quiet, "print only errors, warnings and the final lines (no song names)");
    app.add_flag("--progress", progress,
                 "show the progress line on standard error even when it is not a terminal or with --quiet");
    bool report = false;
    app.add_flag("--report", report, "also write the spoiler page (HTML) beside the image");
    std::string flagset;
    std::string flagset_file;
    CLI::Option* flagset_option =
        app.add_option("--flagset", flagset, "take the seed and commands from the window's flagset TEXT")
            ->type_name("TEXT");
    app.add_option("--flagset-file", flagset_file, "take the flagset text from FILE")
        ->type_name("FILE")
        ->excludes(flagset_option);
    std::string kit_source;
    app.add_option("--make-kit", kit_source, "make the game kit's missing files from your own clean image SOURCE")
        ->type_name("SOURCE");
    bool random_seed = false;
    app.add_flag("--random-seed", random_seed,
                 "draw a seed of 10 letters and digits, as the window does, instead of SEED or the flagset's /seed/");
    bool strict = false;
    app.add_flag("--strict", strict,
                 "refuse the run (exit 1, nothing written) where COMMANDS would get a warning: text outside "
                 "bars, a command that changes nothing in the image");
    bool no_wait = false;
    app.add_flag("--no-wait", no_wait, "refuse, instead of waiting, when another run is writing the same OUTPUT");
    app.add_option("-C", folder, "change to DIR first; every path is relative to it")->type_name("DIR");
    app.set_version_flag("--version", "pebblestorm " PEBBLE_VERSION, "print the version and stop");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help, --version
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::cerr << "error: " << error.what() << '\n' << kUsage << '\n';
        return kUsageExit;
    }

    const bool from_flagset = app.count("--flagset") > 0 || app.count("--flagset-file") > 0;
    const bool making_kit = app.count("--make-kit") > 0;
    const std::optional<std::string> usage_problem = arguments_problem(app, positionals, from_flagset);
    if (argc == 1) {
        std::cout << kFirstContact;
        return 0;
    }
    if (usage_problem) {
        std::cerr << "error: " << *usage_problem << '\n' << kUsage << '\n';
        return kUsageExit;
    }
    // The words are the program's own tables: no folder is read. Given alone, the option leaves
    // its value empty, which asks for every kind.
    if (app.count("--list-words")) {
        return print_listing(
            [&] { return pebble::list_words(word_kind && !word_kind->empty() ? word_kind : std::nullopt); });
    }

    // Every form reads the program's folder the same way: the game kit there decides what
    // --explain and --list-flags refuse, as it decides what a run refuses.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        std::cerr << "error: cannot change to the folder " << pebble::printable(folder) << ": " << std::strerror(errno)
                  << '\n';
        return 1;
    }
    std::filesystem::path shown_folder;
    std::optional<std::filesystem::path> started_in;
    if (folder.empty()) {
        try {
            // Only the paths given: a kit-making run has no OUTPUT.
            std::vector<std::string*> typed_paths{&flagset_file, &kit_source};
            if (explained.size() == 2) typed_paths.push_back(&explained.front());
            for (std::size_t i = 0; i < std::min<std::size_t>(positionals.size(), 2); ++i)
                typed_paths.push_back(&positionals[i]);
            if (const auto made =
                    pebble::prepare_installed_copy(pebble::executable_folder(), pebble::user_data_folder())) {
                std::cerr << "Made your Pebblestorm folder " << made->string()
                          << " with the shipped options: your game kit, music folders and custom flags go there\n";
            }
            const std::filesystem::path here = std::filesystem::current_path();
            shown_folder = pebble::enter_program_folder(typed_paths);
            // Build-code mode writes where it was started, as the paths it was given.
            if (!shown_folder.empty()) started_in = here;
        } catch (const std::exception& error) {
            return fail(error.what());
        }
    }
    if (app.count("--explain")) return explain(explained, folder);
    if (list) {
        return print_listing(
            [&] { return pebble::list_flags(pebble::FlagCatalogues::read(), pebble::read_game_kit(), shown_folder); });
    }

    pebble::GenerationRequest request;
    if (!making_kit) {
        request.source = positionals[0];
        request.output = positionals[1];
    }
    request.log = log;
    request.report = report;
    request.wait = !no_wait;
    request.quiet = quiet;
    request.strict = strict;
    request.typed_from = folder;
    // Drawn before any run, from the system's entropy; printed first, so a failed run still
    // says which seed it had.
    std::optional<std::string> drawn_seed;
    if (random_seed && !making_kit) {
        pebble::Random entropy = pebble::entropy_random();
        drawn_seed = pebble::generate_random_alphanumeric(pebble::kRandomSeedLength, entropy);
        std::cout << "Random seed: " << *drawn_seed << '\n';
    }
    if (started_in) request.build_folder = *started_in;
    if (!from_flagset && !making_kit) {
        const std::size_t commands_at = drawn_seed ? 2 : 3;
        request.seed = drawn_seed.value_or(positionals[2]);
        request.commands = positionals[commands_at];
        if (positionals.size() > commands_at + 1) request.build_code = positionals[commands_at + 1];
    }
    // For tests and benchmarks: forces a slower way of copying the unchanged parts of the image.
    if (const char* method = std::getenv("PEBBLE_COPY_METHOD")) {
        const auto forced = pebble::copy_method_named(method);
        if (!forced) {
            std::cerr << "error: PEBBLE_COPY_METHOD is \"" << method << "\", not clone, kernel or plain\n";
            return kUsageExit;
        }
        request.copy_method = *forced;
    }

    const bool show_progress = progress || (!quiet && ::isatty(STDERR_FILENO));
    ProgressLine line(std::cerr);
    pebble::ProgressSink sink;
    if (show_progress) {
        watch_terminal_size();
        sink = [&line](const pebble::ProgressReport& stage) {
            if (resized.exchange(false)) line.set_columns(terminal_columns(STDERR_FILENO));
            line.show(stage);
        };
    }
    catch_stop_signals();
    const pebble::MessageSink messages = [&line](const std::string& text) {
        line.clear();
        // At once: a line like "waiting for another run" matters while the run waits.
        std::cout << pebble::printable(text) << '\n' << std::flush;
    };
    try {
        if (making_kit) {
            print_made_kit(pebble::make_game_kit(kit_source, messages, pebble::RunProgress(sink, &interrupted)),
                           shown_folder);
            return 0;
        }
        if (app.count("--flagset-file")) {
            flagset = pebble::read_flagset_file(flagset_file);
            request.flagset_file = flagset_file;
        }
        if (from_flagset) pebble::apply_flagset(flagset, drawn_seed, request);
        if (request.build_code.empty()) request.output = pebble::output_for_seed(request.output, request.seed);
        pebble::GenerationRun run(pebble::plan_run(request, pebble::read_game_kit(), messages), messages,
                                  pebble::RunProgress(sink, &interrupted));
        run.run();
        line.clear();
        if (run.output_path() != request.output) {
            std::cout << "warning: with a build code the image goes to "
                      << pebble::printable(run.output_path().string()) << ", not "
                      << pebble::printable(request.output.string()) << '\n';
        }
        for (const pebble::WrittenOutput& file : run.written_files()) {
            std::cout << "Wrote " << pebble::printable(file.path.string()) << " (" << byte_count(file.size) << ")";
            if (file.path == run.patch_file()) {
                std::cout << ", which turns the clean image " << pebble::kCleanImage << " into "
                          << run.output_path().string();
            }
            std::cout << '\n';
        }
        std::cout << "Seed hash: " << run.seed_hash() << '\n';
        std::cout << pebble::printable(pebble::share_line(run.share())) << '\n' << std::flush;
        // Every file is in place and the lock is given back: what the run still holds is memory
        // and open files, which the system takes back at once, without freeing each record.
        std::_Exit(0);
    } catch (const std::exception& error) {
        line.clear();
        // Ctrl-C also reaches the delta tool, whose failure then only means the run was stopped.
        if (interrupted.load()) {
            std::cerr << "cancelled; nothing was written\n";
            return kSignalExitBase + stop_signal.load();
        }
        return fail(error.what());
    }
    return 0;
}
