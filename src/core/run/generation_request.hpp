#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "disc/copy_method.hpp"

namespace pebble {

class ImageSink;

// What one generation is asked to do.
struct GenerationRequest {
    std::string commands;
    std::filesystem::path source;
    std::filesystem::path output;
    std::string seed;
    bool log = false;
    std::string build_code;                      // not empty: build-code mode
    CopyMethod copy_method = CopyMethod::clone;  // the first way tried for unchanged ranges
    bool report = false;                         // also write the spoiler page
    std::string flagset;                         // the flagset text the run was made from, if any
    std::filesystem::path flagset_file;          // where that text was read from, if from a file
    bool wait = true;                            // wait for another run writing the same output, or refuse
    bool quiet = false;  // `messages` gets only what went wrong, not the name of each song placed
    // Warnings about the commands (text outside bars, a command that changes nothing) end the run
    // as errors, before the image is in place.
    bool strict = false;
    // The folder the paths are relative to, as the user typed it (the command line's -C DIR), for
    // commands that messages suggest; empty for the working folder.
    std::filesystem::path typed_from;
    // Where build-code mode writes output.iso and seeds/: the folder the player started in when
    // the program went to its own folder; empty for the working folder.
    std::filesystem::path build_folder;
    // Not null: the finished image goes to it as its pieces instead of into the output file (a
    // browser assembles its download from them); the log and the page are written as always. Not
    // with a build code, whose patch is made from the written image.
    ImageSink* image_sink = nullptr;
    // Not empty: the source's fingerprint (fingerprint_of), taken by the front end from the same
    // opened file while the player chose the run, so the run does not read the source for it again.
    // Only with image_sink, where none of the source's bytes pass through the run.
    std::string source_fingerprint;
};

// A file a finished run wrote.
struct WrittenOutput {
    std::string what;  // "the image", "the log", "the spoiler page", "the patch"
    std::filesystem::path path;
    std::uintmax_t size = 0;
};

}  // namespace pebble
