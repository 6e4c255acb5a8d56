// pebblestorm SOURCE OUTPUT SEED COMMANDS [BUILDCODE]: one generation run without the window.
// pebblestorm --explain COMMANDS: how a command string reads, without any image.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/explain.hpp"
#include "run/generation_run.hpp"
#include "util/error.hpp"

namespace {

constexpr int kUsageExit = 2;

const char* const kUsage = "usage: pebblestorm [--log] [-C DIR] SOURCE OUTPUT SEED COMMANDS [BUILDCODE]";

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

    try {
        pebble::GenerationRun run(request, [](const std::string& line) { std::cout << line << '\n'; });
        run.run();
        std::cout << "Wrote " << run.output_path().string() << '\n';
    } catch (const pebble::Error& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
