/*
 * Finds the folder that holds the marker file and makes it the working directory, so relative
 * paths to the program's files resolve there. The current folder is tried first, then the
 * executable's, then the per-user one. A lookup that cannot name its folder gives an empty path,
 * which the search passes over.
 */
#include "util/program_folder.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "util/error.hpp"
#include "util/text.hpp"

namespace pebble {

std::filesystem::path find_program_folder(const std::vector<std::filesystem::path>& candidates) {
    std::vector<std::filesystem::path> tried;
    for (const std::filesystem::path& folder : candidates) {
        // Skipping repeats keeps a folder from being listed twice in the error, as when the
        // program is started from the executable's own folder.
        if (folder.empty() || std::find(tried.begin(), tried.end(), folder) != tried.end()) continue;
        std::error_code unreadable;
        // With an error code given, a folder that cannot be examined counts as not holding the
        // marker instead of throwing.
        if (std::filesystem::is_regular_file(folder / kProgramMarker, unreadable)) return folder;
        tried.push_back(folder);
    }
    std::string names;
    // Each on a line of its own, escaped there: a name from the environment may hold line breaks.
    for (const std::filesystem::path& folder : tried) names += "\n  " + printable(folder.string());
    throw Error("none of these folders holds " + kProgramMarker.string() + ":" + names +
                "\nPut the folder Data that comes with Pebblestorm (options.json and the flag catalogues), with "
                "your game kit and any music folders, in one of them, or start Pebblestorm from its own folder.");
}

std::filesystem::path enter_program_folder(const std::vector<std::string*>& user_paths) {
    namespace fs = std::filesystem;
    const fs::path here = fs::current_path();
    const fs::path home = find_program_folder({here, executable_folder(), user_data_folder()});
    if (home == here) return {};
    for (std::string* path : user_paths) {
        // Resolved against the current folder, so this must precede the switch below: "a.iso"
        // typed in /tmp becomes "/tmp/a.iso".
        if (!path->empty()) *path = fs::absolute(*path).string();
    }
    fs::current_path(home);
    return home;
}

std::filesystem::path executable_folder() {
    std::error_code unknown;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", unknown);
    return unknown ? std::filesystem::path() : executable.parent_path();
}

// As the XDG base directory rule has it: a relative XDG_DATA_HOME is ignored.
std::filesystem::path user_data_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home && std::filesystem::path(data_home).is_absolute())
        return std::filesystem::path(data_home) / kProgramName;
    // A HOME that is set but empty counts as unset.
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    return std::filesystem::path(home) / ".local/share" / kProgramName;
}

}  // namespace pebble
