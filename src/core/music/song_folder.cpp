/*
 * Finds the songs on disc and checks the music folder against the table kMusicTargets.
 * song_candidates lists one folder, and check_music_folder runs it over the folders of paired
 * targets to look for each song's intense version. category_folders turns the table into folder
 * names, which unknown_category_warnings compares with what lies in the music folder. Nothing is
 * remembered between calls, so each one reads the disc afresh.
 */
#include "music/song_folder.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include "disc/opened_file.hpp"
#include "music/music_targets.hpp"
#include "util/error.hpp"
#include "util/nearest_word.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

constexpr std::string_view kSongSuffix = ".hps";

bool is_song_name(const std::string& name) {
    // The length test comes first because a name shorter than the suffix would make the unsigned
    // subtraction wrap, and substr would throw.
    return name.size() >= kSongSuffix.size() &&
           lower_case(std::string_view(name).substr(name.size() - kSongSuffix.size())) == kSongSuffix;
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

}  // namespace

std::vector<std::string> song_candidates(const std::filesystem::path& folder) {
    std::vector<std::string> songs;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    // A failed opening and a failed step both set `error`, which ends the loop; the check after it
    // then throws instead of returning a partial list.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code ignored;
        const std::string name = entries->path().filename().string();
        if (is_song_name(name) && entries->is_regular_file(ignored)) songs.push_back(name);
    }
    if (error) throw Error("cannot list the music folder " + folder.string() + ": " + error.message());
    std::sort(songs.begin(), songs.end());
    return songs;
}

void check_music_folder() {
    if (!is_folder(kMusicFolder)) return;
    // A set, because several targets can share a folder and its songs need checking only once.
    std::set<std::string_view> paired_folders;
    for (const MusicTarget& target : kMusicTargets) {
        if (!target.partner.empty()) paired_folders.insert(target.folder);
    }
    for (const std::string_view folder : paired_folders) {
        // A missing folder is passed over here, as song_candidates would throw on it.
        if (!is_folder(folder)) continue;
        for (const std::string& song : song_candidates(folder)) {
            const std::filesystem::path song_path = std::filesystem::path(folder) / song;
            // The intense version has the same file name in kIntenseFolder; the temporary
            // OpenedFile lasts only for this statement.
            with_context("the song " + printable(song_path.string()) + " needs its intense version",
                         [&] { OpenedFile(std::filesystem::path(kIntenseFolder) / song, "the song"); });
        }
    }
}

std::vector<std::string> category_folders() {
    std::vector<std::string> folders;
    for (const MusicTarget& target : kMusicTargets) {
        // A search through the list keeps the table's order, which a set would lose.
        if (std::find(folders.begin(), folders.end(), target.folder) == folders.end())
            folders.emplace_back(target.folder);
    }
    folders.emplace_back(kIntenseFolder);
    return folders;
}

std::vector<std::string> unknown_category_warnings() {
    if (!is_folder(kMusicFolder)) return {};
    std::vector<std::string> known;
    // Cut to the last part of the path, "music/battlefield" to "battlefield", to compare with the
    // bare entry names below.
    for (const std::string& folder : category_folders()) known.push_back(std::filesystem::path(folder).filename());
    std::vector<std::string> unknown;
    std::error_code error;
    std::filesystem::directory_iterator entries(kMusicFolder, error);
    // Unlike in song_candidates, a listing error is not thrown: the warnings cover the entries
    // read until then.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code ignored;
        const std::string name = entries->path().filename().string();
        if (entries->is_directory(ignored) && std::find(known.begin(), known.end(), name) == known.end())
            unknown.push_back(name);
    }
    std::sort(unknown.begin(), unknown.end());
    std::vector<std::string> warnings;
    for (const std::string& name : unknown) {
        const std::string folder = std::string(kMusicFolder) + "/";
        warnings.push_back("warning: " + printable(folder + name) +
                           " is no category folder, so its songs are not used; did you mean " + folder +
                           nearest_word(name, known) + "?");
    }
    return warnings;
}

}  // namespace pebble
