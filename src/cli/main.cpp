// pebblestorm SOURCE OUTPUT SEED COMMANDS [BUILDCODE]: one generation run without the window.
// pebblestorm --explain COMMANDS: how a command string reads, without any image.
// pebblestorm --flagset TEXT SOURCE OUTPUT: the run the window makes from its flagset text.
// pebblestorm --list-flags: the catalogues' flags with their flagset items.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "disc/delta_patch.hpp"
#include "engine/explain.hpp"
#include "flagset/flag_listing.hpp"
#include "flagset/flagset_commands.hpp"
#include "flagset/flagset_text.hpp"
#include "progress_line.hpp"
#include "run/generation_run.hpp"
#include "util/file_io.hpp"
#include "util/error.hpp"

namespace {

constexpr int kUsageExit = 2;
constexpr int kInterruptedExit = 130;  // what a shell reports for a program ended by Ctrl-C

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

// Set by Ctrl-C; the run reads it at its next step or piece and stops, leaving nothing behind.
// A signal handler can reach nothing else, so this one flag is the process's own.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void on_interrupt(int) { interrupted.store(true); }

void catch_interrupts() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
}

// Prints how the commands read; exit status 1 when a run would refuse them.
int explain(const std::string& commands) {
    try {
        const pebble::Explanation explanation = pebble::explain_commands(commands);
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

}  // namespace

int main(int argc, char** argv) {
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
    CLI::Option* quiet_option =
        app.add_flag("--quiet", quiet, "print only errors, warnings and the final lines (no progress line, no song names)");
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

    if (app.count("--explain")) return explain(explained);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        std::cerr << "error: cannot change to the folder " << folder << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    if (list) return list_flags();
    const bool from_flagset = app.count("--flagset") > 0 || app.count("--flagset-file") > 0;
    if (positionals.empty() && !from_flagset) return 0;
    if (from_flagset ? positionals.size() != 2 : positionals.size() < 4) {
        std::cerr << kUsage << '\n';
        return kUsageExit;
    }

    pebble::GenerationRequest request;
    request.source = positionals[0];
    request.output = positionals[1];
    request.log = log;
    request.report = report;
    request.quiet = quiet;
    request.typed_from = folder;
    if (!from_flagset) {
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
    catch_interrupts();
    try {
        if (app.count("--flagset-file")) {
            const pebble::Bytes bytes = pebble::read_whole_file(flagset_file);
            flagset.assign(bytes.begin(), bytes.end());
        }
        if (from_flagset) apply_flagset(flagset, request);
        pebble::GenerationRun run(
            request,
            [&line](const std::string& text) {
                line.clear();
                std::cout << text << '\n';
            },
            pebble::RunProgress(sink, &interrupted));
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
            return kInterruptedExit;
        }
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
