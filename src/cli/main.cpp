// pebblestorm SOURCE OUTPUT SEED COMMANDS [BUILDCODE]: one generation run without the window.
// pebblestorm --explain COMMANDS: how a command string reads, without any image.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/explain.hpp"
#include "progress_line.hpp"
#include "run/generation_run.hpp"
#include "util/error.hpp"

namespace {

constexpr int kUsageExit = 2;
constexpr int kInterruptedExit = 130;  // what a shell reports for a program ended by Ctrl-C

const char* const kUsage =
    "usage: pebblestorm [--log] [--quiet|--progress] [-C DIR] SOURCE OUTPUT SEED COMMANDS [BUILDCODE]";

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
        return explanation.runnable ? 0 : 1;
    } catch (const pebble::Error& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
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

    if (app.count("--explain")) return explain(explained);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        std::cerr << "error: cannot change to the folder " << folder << ": " << std::strerror(errno) << '\n';
        return 1;
    }
    if (positionals.empty()) return 0;
    if (positionals.size() < 4) {
        std::cerr << kUsage << '\n';
        return kUsageExit;
    }

    pebble::GenerationRequest request;
    request.source = positionals[0];
    request.output = positionals[1];
    request.seed = positionals[2];
    request.commands = positionals[3];
    request.log = log;
    if (positionals.size() == 5) request.build_code = positionals[4];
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
    if (show_progress) sink = [&line](const pebble::ProgressReport& report) { line.show(report); };
    catch_interrupts();
    try {
        pebble::GenerationRun run(
            request,
            [&line](const std::string& text) {
                line.clear();
                std::cout << text << '\n';
            },
            pebble::RunProgress(sink, &interrupted));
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
