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
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disc/delta_patch.hpp"
#include "engine/explain.hpp"
#include "flagset/flag_listing.hpp"
#include "flagset/flagset_commands.hpp"
#include "flagset/flagset_file.hpp"
#include "flagset/flagset_text.hpp"
#include "progress_line.hpp"
#include "run/game_kit.hpp"
#include "run/generation_run.hpp"
#include "run/make_kit.hpp"
#include "util/error.hpp"
#include "util/program_folder.hpp"
#include "util/run_memory.hpp"
#include "util/text.hpp"

namespace {

constexpr int kUsageExit = 2;
constexpr int kSignalExitBase = 128;  // a shell reports a program ended by signal N as 128 + N

const char* const kUsage =
    "usage: pebblestorm [--log] [--report] [--quiet|--progress] [-C DIR] SOURCE OUTPUT SEED COMMANDS [BUILDCODE]\n"
    "       pebblestorm [--log] [--report] [--quiet|--progress] [-C DIR] (--flagset TEXT | --flagset-file FILE) "
    "SOURCE OUTPUT\n"
    "       pebblestorm --explain COMMANDS\n"
    "       pebblestorm [-C DIR] --list-flags\n"
    "       pebblestorm [-C DIR] --make-kit SOURCE\n"
    "SOURCE and OUTPUT are image FILEs; paths are relative to DIR when -C DIR is given.";

const char* const kExamples =
    "Examples:\n"
    "  pebblestorm melee.iso storm.iso pebbles \"/random_hitboxes/ |hitbox_damage [%10] 1:30|\"\n"
    "  pebblestorm --flagset \"/seed pebbles/ /random_hitboxes/ /random_sounds/\" melee.iso storm.iso\n"
    "The flags and their /items/ for --flagset are listed by --list-flags (from Data/*.json); the\n"
    "README says how to write a flagset and the commands. --explain shows how COMMANDS read.";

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

// Prints how the commands read; exit status 1 when a run would refuse them.
int explain(const std::string& commands) {
    try {
        const pebble::Explanation explanation = pebble::explain_commands(commands, pebble::read_game_kit());
        std::cout << explanation.text;
        if (explanation.runnable) return 0;
        std::cerr << "error: " << explanation.refusal << '\n';
        return 1;
    } catch (const pebble::Error& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
}

int list_flags() {
    try {
        std::cout << pebble::list_flags(pebble::FlagCatalogues::read());
        return 0;
    } catch (const pebble::Error& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
}

// Started from elsewhere (a shortcut, another folder, no -C): the program's files are found
// beside the executable or in the per-user folder, and the paths given keep meaning what they
// meant where the user typed them. Gives the folder it left, if it went to another.
std::optional<std::filesystem::path> enter_program_folder(const std::vector<std::string*>& user_paths) {
    namespace fs = std::filesystem;
    const fs::path here = fs::current_path();
    const fs::path home = pebble::find_program_folder({here, pebble::executable_folder(), pebble::user_data_folder()});
    if (home == here) return std::nullopt;
    for (std::string* path : user_paths) {
        if (!path->empty()) *path = fs::absolute(*path).string();
    }
    fs::current_path(home);
    return here;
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

// The seed and command string the window would build from the flagset text, read through the
// catalogues in Data/.
void apply_flagset(const std::string& text, pebble::GenerationRequest& request) {
    const pebble::FlagCatalogues catalogues = pebble::FlagCatalogues::read();
    // The window would drop what it cannot take; a run that silently did the same would not be
    // the game the text describes.
    if (const auto untaken = pebble::untaken_text(text, catalogues.item_names())) throw pebble::Error(*untaken);
    const pebble::FlagsetCommands built = pebble::flagset_commands(text, catalogues);
    if (!built.seed || built.seed->empty()) {
        throw pebble::Error("the flagset text names no seed; add one as /seed TEXT/");
    }
    request.seed = *built.seed;
    request.commands = built.commands;
    request.flagset = text;
}

void print_made_kit(const pebble::MadeKit& made) {
    for (const std::string& line : pebble::made_kit_lines(made)) std::cout << line << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    pebble::prepare_run_memory();
    CLI::App app{"Makes a randomized copy of a clean disc image.\n" + std::string(kUsage), "pebblestorm"};
    app.footer(kExamples);
    std::vector<std::string> positionals;
    bool log = false;
    std::string folder;
    std::string explained;
    CLI::Option* arguments =
        app.add_option("arguments", positionals,
                       "SOURCE image, OUTPUT image, SEED text, COMMANDS string and an optional BUILDCODE")
            ->expected(0, 5);
    app.add_option("--explain", explained,
                   "print how COMMANDS read (key phrases, parameters, conditions, what each acts on) and stop")
        ->type_name("COMMANDS")
        ->excludes(arguments);
    bool list = false;
    app.add_flag("--list-flags", list, "print every flag of the catalogues with its /item/, commands and description");
    app.add_flag("--log", log, "also write the generation log beside the image");
    bool quiet = false;
    bool progress = false;
    CLI::Option* quiet_option = app.add_flag(
        "--quiet", quiet, "print only errors, warnings and the final lines (no progress line, no song names)");
    app.add_flag("--progress", progress, "show the progress line on standard error even when it is not a terminal")
        ->excludes(quiet_option);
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
        ->type_name("SOURCE")
        ->excludes(arguments);
    bool no_wait = false;
    app.add_flag("--no-wait", no_wait, "refuse, instead of waiting, when another run is writing the same OUTPUT");
    app.add_option("-C", folder, "change to DIR first; every path is relative to it")->type_name("DIR");
    app.set_version_flag("--version", "pebblestorm " PEBBLE_VERSION);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help, --version
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        std::cerr << "error: " << error.what() << '\n' << kUsage << '\n';
        return kUsageExit;
    }

    // The game kit in the folder decides what --explain refuses.
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        std::cerr << "error: cannot change to the folder " << pebble::printable(folder) << ": " << std::strerror(errno)
                  << '\n';
        return 1;
    }
    if (app.count("--explain")) return explain(explained);
    if (list) return list_flags();
    const bool from_flagset = app.count("--flagset") > 0 || app.count("--flagset-file") > 0;
    const bool making_kit = app.count("--make-kit") > 0;
    if (positionals.empty() && !from_flagset && !making_kit) return 0;
    if (!making_kit && (from_flagset ? positionals.size() != 2 : positionals.size() < 4)) {
        std::cerr << kUsage << '\n';
        return kUsageExit;
    }

    std::optional<std::filesystem::path> started_in;
    if (folder.empty()) {
        try {
            // Only the paths given: a kit-making run has no OUTPUT.
            std::vector<std::string*> typed_paths{&flagset_file, &kit_source};
            for (std::size_t i = 0; i < std::min<std::size_t>(positionals.size(), 2); ++i)
                typed_paths.push_back(&positionals[i]);
            started_in = enter_program_folder(typed_paths);
        } catch (const std::exception& error) {
            std::cerr << "error: " << error_text(error.what()) << '\n';
            return 1;
        }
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
    request.typed_from = folder;
    if (started_in) request.build_folder = *started_in;
    if (!from_flagset && !making_kit) {
        request.seed = positionals[2];
        request.commands = positionals[3];
        if (positionals.size() == 5) request.build_code = positionals[4];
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
    if (show_progress) sink = [&line](const pebble::ProgressReport& stage) { line.show(stage); };
    catch_stop_signals();
    const pebble::MessageSink messages = [&line](const std::string& text) {
        line.clear();
        // At once: a line like "waiting for another run" matters while the run waits.
        std::cout << pebble::printable(text) << '\n' << std::flush;
    };
    try {
        if (making_kit) {
            print_made_kit(pebble::make_game_kit(kit_source, messages, pebble::RunProgress(sink, &interrupted)));
            return 0;
        }
        if (app.count("--flagset-file")) {
            flagset = pebble::read_flagset_file(flagset_file);
            request.flagset_file = flagset_file;
        }
        if (from_flagset) apply_flagset(flagset, request);
        pebble::GenerationRun run(request, messages, pebble::RunProgress(sink, &interrupted));
        run.run();
        line.clear();
        if (run.output_path() != request.output) {
            std::cout << "warning: with a build code the image goes to " << run.output_path().string() << ", not "
                      << request.output.string() << '\n';
        }
        std::cout << "Wrote " << run.output_path().string() << '\n';
        std::cout << "Seed hash: " << run.seed_hash() << '\n';
    } catch (const std::exception& error) {
        line.clear();
        // Ctrl-C also reaches the delta tool, whose failure then only means the run was stopped.
        if (interrupted.load()) {
            std::cerr << "cancelled; nothing was written\n";
            return kSignalExitBase + stop_signal.load();
        }
        std::cerr << "error: " << error_text(error.what()) << '\n';
        return 1;
    }
    return 0;
}
