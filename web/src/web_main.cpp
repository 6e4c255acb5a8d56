// The web edition's entry, in the command line's words over the module's file system (the host's
// folders under node, the player's files in a page's worker):
//   [--log] [--report] [--progress] [--pieces FILE] [--source-fingerprint HEX] [-C DIR] SOURCE OUTPUT SEED COMMANDS
//   [--log] [--report] [-C DIR] --flagset TEXT SOURCE OUTPUT
//   [-C DIR] --make-kit SOURCE
//   [-C DIR] --fingerprint SOURCE
// The run is the command line's own GenerationRun, the kit the command line's make_game_kit.
// --pieces records the image instead of writing it, and writes the list of its pieces to FILE.
// --fingerprint prints the source's fingerprint, as a page takes it while the player chooses the
// run (fingerprint_calls.cpp) and hands it to the run with --source-fingerprint, so the run need
// not read the whole source.
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "disc/copy_method.hpp"
#include "disc/recorded_image.hpp"
#include "disc/source_fingerprint.hpp"
#include "disc/source_image.hpp"
#include "flagset/game_share.hpp"
#include "run/flagset_request.hpp"
#include "run/game_kit.hpp"
#include "run/generation_run.hpp"
#include "run/make_kit.hpp"
#include "run/output_name.hpp"
#include "run/run_plan.hpp"
#include "run/run_progress.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace {

constexpr int kUsageExit = 2;
constexpr const char* kUsage =
    "usage: pebblestorm-node [--log] [--report] [--progress] [--pieces FILE] [--source-fingerprint HEX] [-C DIR]\n"
    "                        SOURCE OUTPUT SEED COMMANDS\n"
    "       pebblestorm-node [--log] [--report] [-C DIR] --flagset TEXT SOURCE OUTPUT\n"
    "       pebblestorm-node [-C DIR] --make-kit SOURCE\n"
    "       pebblestorm-node [-C DIR] --fingerprint SOURCE";
constexpr std::size_t kFingerprintDigits = 32;

struct Arguments {
    pebble::GenerationRequest request;
    bool progress = false;
    std::string folder;
    std::optional<std::string> flagset;
    std::optional<std::string> kit_source;
    std::optional<std::string> fingerprint_source;
    std::optional<std::string> pieces;
};

// The image's pieces of the last run, kept for the module's life: the page reads the run's
// buffers straight from the module's memory when it assembles the download.
pebble::RecordedImage recorded;

// The recorded image as the page reads it: each piece with its file (spans) or its bytes' place in
// the module's memory (bytes).
void write_pieces(const std::filesystem::path& output, const std::string& to) {
    nlohmann::json pieces = nlohmann::json::array();
    for (const pebble::RecordedImage::Piece& piece : recorded.pieces()) {
        nlohmann::json entry = {{"at", piece.at}, {"length", piece.length}};
        if (piece.kind == pebble::RecordedImage::Kind::span) {
            entry["file"] = piece.file.string();
            entry["offset"] = piece.offset;
        } else if (piece.kind == pebble::RecordedImage::Kind::bytes) {
            entry["address"] = reinterpret_cast<std::uintptr_t>(piece.data->data()) + piece.offset;
        }
        pieces.push_back(std::move(entry));
    }
    const nlohmann::json manifest = {{"image", output.string()}, {"length", recorded.length()}, {"pieces", pieces}};
    std::ofstream file(to);
    file << manifest.dump();
    if (!file.flush()) throw pebble::Error("cannot write the list of the image's pieces " + to);
}

// Options take their value from the next argument; after the first positional everything is
// positional, so a command string may start with '-'.
std::optional<std::string> read_arguments(int argc, char** argv, Arguments& arguments) {
    std::vector<std::string> positionals;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (!positionals.empty() || !argument.starts_with("-")) {
            positionals.push_back(argument);
        } else if (argument == "--log") {
            arguments.request.log = true;
        } else if (argument == "--report") {
            arguments.request.report = true;
        } else if (argument == "--progress") {
            arguments.progress = true;
        } else if (argument == "-C" && has_value) {
            arguments.folder = argv[++i];
        } else if (argument == "--flagset" && has_value) {
            arguments.flagset = argv[++i];
        } else if (argument == "--pieces" && has_value) {
            arguments.pieces = argv[++i];
        } else if (argument == "--make-kit" && has_value) {
            arguments.kit_source = argv[++i];
        } else if (argument == "--fingerprint" && has_value) {
            arguments.fingerprint_source = argv[++i];
        } else if (argument == "--source-fingerprint" && has_value) {
            arguments.request.source_fingerprint = argv[++i];
        } else {
            return "unknown option or option without its value: " + pebble::printable(argument);
        }
    }
    const std::string& known = arguments.request.source_fingerprint;
    if (!known.empty() &&
        (known.size() != kFingerprintDigits || known.find_first_not_of("0123456789abcdef") != std::string::npos)) {
        return "--source-fingerprint takes the 32 hex digits --fingerprint prints, not " + pebble::printable(known);
    }
    // A fingerprint taken ahead stands in for the source's bytes only where none pass.
    if (!known.empty() && !arguments.pieces) {
        return "--source-fingerprint is for a run that records its pieces (--pieces)";
    }
    const bool other_mode = arguments.kit_source || arguments.fingerprint_source;
    const std::size_t expected = other_mode ? 0 : arguments.flagset ? 2 : 4;
    if (positionals.size() != expected) {
        return std::to_string(expected) + " arguments expected after the options, " +
               std::to_string(positionals.size()) + " given";
    }
    pebble::GenerationRequest& request = arguments.request;
    if (expected >= 2) {
        request.source = positionals[0];
        request.output = positionals[1];
    }
    if (expected == 4) {
        request.seed = positionals[2];
        request.commands = positionals[3];
    }
    request.typed_from = arguments.folder;
    // No shared extents or kernel copy here: the unchanged parts pass through the module.
    request.copy_method = pebble::CopyMethod::plain;
    // One page, one run: nothing else writes beside it to wait for.
    request.wait = false;
    return std::nullopt;
}

// "progress: STAGE FRACTION" lines on standard error, for the page's progress bar. A page stops
// a run by ending its worker, so the run is never asked to stop here.
pebble::RunProgress progress_lines(bool wanted) {
    if (!wanted) return {};
    return pebble::RunProgress(
        [](const pebble::ProgressReport& report) {
            std::cerr << "progress: " << pebble::stage_name(report.stage) << ' ' << report.fraction << '\n';
        },
        nullptr);
}

void generate(pebble::GenerationRequest& request, const Arguments& arguments, const pebble::MessageSink& messages) {
    if (arguments.flagset) pebble::apply_flagset(*arguments.flagset, std::nullopt, request);
    request.output = pebble::output_for_seed(request.output, request.seed);
    if (arguments.pieces) request.image_sink = &recorded;
    pebble::GenerationRun run(pebble::plan_run(request, pebble::read_game_kit(), messages), messages,
                              progress_lines(arguments.progress));
    run.run();
    if (arguments.pieces) {
        write_pieces(run.output_path(), *arguments.pieces);
        std::cout << "Recorded " << pebble::printable(run.output_path().string()) << " (" << recorded.length()
                  << " bytes)\n";
    }
    for (const pebble::WrittenOutput& file : run.written_files()) {
        std::cout << "Wrote " << pebble::printable(file.path.string()) << " (" << file.size << " bytes)\n";
    }
    std::cout << "Seed hash: " << run.seed_hash() << '\n';
    std::cout << pebble::printable(pebble::share_line(run.share())) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (const auto problem = read_arguments(argc, argv, arguments)) {
        std::cerr << "error: " << *problem << '\n' << kUsage << '\n';
        return kUsageExit;
    }
    if (!arguments.folder.empty() && ::chdir(arguments.folder.c_str()) != 0) {
        std::cerr << "error: cannot change to the folder " << pebble::printable(arguments.folder) << ": "
                  << std::strerror(errno) << '\n';
        return 1;
    }
    const pebble::MessageSink messages = [](const std::string& text) {
        std::cout << pebble::printable(text) << '\n' << std::flush;
    };
    try {
        if (arguments.kit_source) {
            for (const std::string& line :
                 pebble::made_kit_lines(pebble::make_game_kit(*arguments.kit_source, messages)))
                std::cout << line << '\n';
            return 0;
        }
        if (arguments.fingerprint_source) {
            const pebble::SourceImage source(*arguments.fingerprint_source);
            std::cout << "Source fingerprint: " << pebble::fingerprint_of(source) << '\n';
            return 0;
        }
        generate(arguments.request, arguments, messages);
    } catch (const std::exception& error) {
        std::cerr << "error: " << pebble::printable(error.what()) << '\n';
        return 1;
    }
    return 0;
}
