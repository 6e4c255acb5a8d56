// pebblestorm-sample DIR: a working folder with a synthetic source image and game kit (or, with
// --no-kit, without the kit, as a player starts).
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "sample_disc.hpp"
#include "util/error.hpp"

namespace {

// Differs from the 1 of a failed run, so a calling script can tell a wrong command line from an
// error while writing.
constexpr int kUsageExit = 2;

const char* const kUsage =
    "usage: pebblestorm-sample [--variant N] [--pad-to BYTES] [--music] [--no-kit] DIR\n"
    "Writes a working folder with a synthetic sample disc (melee.iso), the game kit and the shipped\n"
    "data into DIR; pebblestorm-sample --help says what each option does.\n";

}  // namespace

// Returns 0 when the folder is written or help was asked for, 2 when the command line does not
// parse, and 1 when writing throws.
int main(int argc, char** argv) {
    CLI::App app{"Writes a working folder with a synthetic sample disc made from nothing of the game.",
                 "pebblestorm-sample"};
    std::string folder;
    pebble::sample::SampleOptions options;
    app.add_option("DIR", folder, "the folder to write (created when missing)")->required();
    app.add_option("--variant", options.variant, "which of the different sample discs to make");
    app.add_option("--pad-to", options.pad_to, "make the image exactly this many bytes long");
    app.add_flag("--music", options.music, "also write music folders of synthetic songs");
    bool no_kit = false;
    app.add_flag("--no-kit", no_kit, "leave out the game kit, as a player's folder starts (make it with --make-kit)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {  // --help
        // CLI::Success is itself a CLI::ParseError, so this handler has to come first; otherwise
        // --help would print the usage as an error and return 2.
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        // Without arguments too: the usage says what it needs.
        std::cerr << (argc == 1 ? "" : "error: " + std::string(error.what()) + "\n") << kUsage;
        return kUsageExit;
    }
    // Set only after parsing, as `no_kit` gets its value there; the option is negative on the
    // command line and positive in the options.
    options.kit = !no_kit;
    try {
        pebble::sample::write_working_folder(folder, options);
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << '\n';
        return 1;
    }
    std::cout << "Wrote the sample working folder " << folder << '\n';
    return 0;
}
