#include "run/installed_copy.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "flagset/flagset_commands.hpp"
#include "util/error.hpp"
#include "util/program_folder.hpp"

namespace pebble {

namespace {

namespace fs = std::filesystem;

// The shipped files the player rewrites: a copy of each, never a link to a read-only file.
const fs::path kPlayerChanged[] = {kProgramMarker, kCustomCatalogueFile};

bool player_changes(const fs::path& relative) {
    return std::find(std::begin(kPlayerChanged), std::end(kPlayerChanged), relative) != std::end(kPlayerChanged);
}

void check(const std::error_code& failure, const std::string& doing, const fs::path& path) {
    if (failure) throw Error("cannot " + doing + " " + path.string() + ": " + failure.message());
}

// A link that already points at `target` is left as it is; a link elsewhere (an older install)
// is replaced; a file or folder of the player's own stays.
void link_shipped(const fs::path& target, const fs::path& link) {
    std::error_code failure;
    const fs::file_status status = fs::symlink_status(link, failure);
    if (fs::exists(status) && !fs::is_symlink(status)) return;
    if (fs::is_symlink(status)) {
        if (fs::read_symlink(link, failure) == target) return;
        fs::remove(link, failure);
        check(failure, "replace the old link", link);
    }
    fs::create_symlink(target, link, failure);
    // Another start (the window and the command line at once) may have made the same link.
    std::error_code unreadable;
    if (failure == std::errc::file_exists && fs::read_symlink(link, unreadable) == target) return;
    check(failure, "link the shipped file to", link);
}

void copy_shipped(const fs::path& source, const fs::path& copy) {
    std::error_code failure;
    fs::copy_file(source, copy, fs::copy_options::skip_existing, failure);
    check(failure, "copy the shipped file to", copy);
}

}  // namespace

std::optional<fs::path> prepare_installed_copy(const fs::path& program_folder, const fs::path& user) {
    if (program_folder.empty() || user.empty()) return std::nullopt;
    std::error_code failure;
    if (fs::is_regular_file(program_folder / kProgramMarker, failure)) return std::nullopt;  // portable
    const fs::path shipped = fs::weakly_canonical(program_folder / kShippedFolderFromPrograms, failure);
    if (failure || !fs::is_regular_file(shipped / kProgramMarker, failure)) return std::nullopt;

    const bool first_start = !fs::exists(user / kProgramMarker, failure);
    const fs::path shipped_data = shipped / kProgramMarker.parent_path();
    fs::create_directories(user / kProgramMarker.parent_path(), failure);
    check(failure, "make your Pebblestorm folder", user);
    const fs::directory_iterator entries(shipped_data, failure);
    check(failure, "read the shipped folder", shipped_data);
    for (const fs::directory_entry& entry : entries) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = kProgramMarker.parent_path() / entry.path().filename();
        if (player_changes(relative)) {
            copy_shipped(entry.path(), user / relative);
        } else {
            link_shipped(entry.path(), user / relative);
        }
    }
    if (!first_start) return std::nullopt;
    return user;
}

}  // namespace pebble
