// pebblestorm SOURCE OUTPUT SEED COMMANDS [BUILDCODE]: one generation run without the window.
// pebblestorm --explain COMMANDS: how a command string reads, without any image.
// pebblestorm --flagset TEXT SOURCE OUTPUT: the run the window makes from its flagset text.
// pebblestorm --make-kit SOURCE: the game kit's missing files, made from the player's own image.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/explain.hpp"
#include "flagset/flagset_commands.hpp"
#include "progress_line.hpp"
#include "run/game_kit.hpp"
#include "run/generation_run.hpp"
#include "run/make_kit.hpp"
#include "util/file_io.hpp"
#include "util/error.hpp"
#include "util/program_folder.hpp"

namespace {

constexpr int kUsageExit = 2;
constexpr int kInterruptedExit = 130;  // what a shell reports for a program ended by Ctrl-C

const char* const kUsage =
    "usage: pebblestorm [--log] [--report] [--quiet|--progress] [-C DIR] SOURCE OUTPUT SEED COMMANDS [BUILDCODE]\n"
    "       pebblestorm [--log] [--report] [--quiet|--progress] [-C DIR] (--flagset TEXT | --flagset-file FILE) "
    "SOURCE OUTPUT\n"
    "       pebblestorm [-C DIR] --make-kit SOURCE";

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
        const pebble::Explanation explanation = pebble::explain_commands(commands, pebble::read_game_kit());
        std::cout << explanation.text;
        return explanation.runnable ? 0 : 1;
    } catch (const pebble::Error& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
}

// Started from elsewhere (a shortcut, another folder, no -C): the program's files are found
// beside the executable or in the per-user folder, and the paths given keep meaning what they
// meant where the user typed them.
void enter_program_folder(const std::vector<std::string*>& user_paths) {
    namespace fs = std::filesystem;
    const fs::path here = fs::current_path();
    const fs::path home = pebble::find_program_folder({here, pebble::executable_folder(), pebble::user_data_folder()});
    if (home == here) return;
    for (std::string* path : user_paths) {
        if (!path->empty()) *path = fs::absolute(*path).string();
    }
    fs::current_path(home);
}

// The seed and command string the window would build from the flagset text, read through the
// catalogues in Data/.
void apply_flagset(const std::string& text, pebble::GenerationRequest& request) {
    const pebble::FlagsetCommands built = pebble::flagset_commands(text, pebble::FlagCatalogues::read());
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
    CLI::App app{"Makes a randomized copy of a clean disc image.\n" + std::string(kUsage), "pebblestorm"};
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
        ->excludes(arguments);
    app.add_flag("--log", log, "also write the generation log beside the image");
    bool quiet = false;
    bool progress = false;
    CLI::Option* quiet_option = app.add_flag("--quiet", quiet, "never show the progress line");
    app.add_flag("--progress", progress, "show the progress line on standard error even when it is not a terminal")
        ->excludes(quiet_option);
    bool report = false;
    app.add_flag("--report", report, "also write the spoiler page (HTML) beside the image");
    std::string flagset;
    std::string flagset_file;
    CLI::Option* flagset_option =
        app.add_option("--flagset", flagset, "take the seed and commands from the window's flagset TEXT");
    app.add_option("--flagset-file", flagset_file, "take the flagset text from FILE")->excludes(flagset_option);
    std::string kit_source;
    app.add_option("--make-kit", kit_source, "make the game kit's missing files from your own clean image SOURCE")
        ->excludes(arguments);
    app.add_option("-C", folder, "change to DIR first; every path is relative to it");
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
        std::cerr << "error: cannot change to the folder " << folder << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    if (app.count("--explain")) return explain(explained);
    const bool from_flagset = app.count("--flagset") > 0 || app.count("--flagset-file") > 0;
    const bool making_kit = app.count("--make-kit") > 0;
    if (positionals.empty() && !from_flagset && !making_kit) return 0;
    if (!making_kit && (from_flagset ? positionals.size() != 2 : positionals.size() < 4)) {
        std::cerr << kUsage << '\n';
        return kUsageExit;
    }

    if (folder.empty()) {
        try {
            enter_program_folder({&positionals[0], &positionals[1], &flagset_file});
        } catch (const std::exception& error) {
            std::cerr << "error: " << error.what() << '\n';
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
    catch_interrupts();
    const pebble::MessageSink messages = [&line](const std::string& text) {
        line.clear();
        std::cout << text << '\n';
    };
    try {
        if (making_kit) {
            print_made_kit(pebble::make_game_kit(kit_source, messages, pebble::RunProgress(sink, &interrupted)));
            return 0;
        }
        if (app.count("--flagset-file")) {
            const pebble::Bytes bytes = pebble::read_whole_file(flagset_file);
            flagset.assign(bytes.begin(), bytes.end());
        }
        if (from_flagset) apply_flagset(flagset, request);
        pebble::GenerationRun run(request, messages, pebble::RunProgress(sink, &interrupted));
        run.run();
        line.clear();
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
