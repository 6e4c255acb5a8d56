/*
 * Walks the track table in order, draws a song for each track from its folder and puts it into the
 * disc image. The drawn name goes back to the walk, which fills a paired track's partner from it
 * without a second draw. Draws share one generator and one list of used names, so each depends on
 * those before.
 */
#include "music/custom_music.hpp"

#include <algorithm>
#include <cstdint>

#include "music/music_targets.hpp"
#include "music/song_folder.hpp"
#include "util/text.hpp"

namespace pebble {

MusicReplacer::MusicReplacer(DiscImage& disc, Random& random, MessageSink messages,
                             std::vector<std::string>& used_songs, bool name_songs)
    : disc_(disc), random_(random), messages_(std::move(messages)), used_songs_(used_songs), name_songs_(name_songs) {}

void MusicReplacer::custom_music() {
    std::error_code ignored;
    if (!std::filesystem::is_directory(kMusicFolder, ignored)) return;
    for (const std::string& warning : unknown_category_warnings()) messages_(warning);
    // The list is the caller's, so names it already held are dropped before the first draw.
    used_songs_.clear();
    for (const MusicTarget& target : kMusicTargets) {
        const std::string song = random_music(std::string(target.folder), target.game_file);
        if (target.partner.empty()) continue;
        if (song.empty()) {
            messages_("MUSIC ERROR???");
        } else {
            // The same file name is taken from the intense folder: x.hps placed in inis1_01.hps
            // puts music/chiptuneintense/x.hps in inis1_02.hps.
            specific_music(std::filesystem::path(kIntenseFolder) / song, target.partner);
        }
    }
}

std::string MusicReplacer::random_music(const std::string& folder, std::string_view game_file, int attempts) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored)) {
        // Under --quiet, as the song lines: a missing folder only means the track keeps its music.
        if (name_songs_)
            messages_("warning: Path not found! " + folder + "; the track " + std::string(game_file) +
                      " keeps its own music");
        return {};
    }
    // Listed once: every redraw picks from the same list the first draw did.
    const std::vector<std::string> songs = song_candidates(folder);
    if (songs.empty()) return {};
    const auto last = static_cast<std::int64_t>(songs.size()) - 1;
    for (;; ++attempts) {
        const std::string& song = songs[static_cast<std::size_t>(random_.integer_inclusive(0, last))];
        // Counting from 0, attempts 0 to 9 may reject a used song and the eleventh draw is kept
        // regardless, so the loop ends even when the folder's songs are all used.
        if (is_used(song) && attempts < kMaxRerolls) continue;
        const std::filesystem::path path = std::filesystem::path(folder) / song;
        // The track with its song: a folder's one song may serve several tracks.
        if (name_songs_) messages_(std::string(game_file) + ": " + printable(folder + "/" + song));
        auto placed = disc_.replace_file(game_file, path);
        used_songs_.push_back(song);
        placements_.push_back({std::string(game_file), path, std::move(placed)});
        return song;
    }
}

// Leaves the used list alone, since the caller chose this song and nothing was drawn.
void MusicReplacer::specific_music(const std::filesystem::path& path, std::string_view game_file) {
    placements_.push_back({std::string(game_file), path, disc_.replace_file(game_file, path)});
}

bool MusicReplacer::is_used(const std::string& song) const {
    return std::find(used_songs_.begin(), used_songs_.end(), song) != used_songs_.end();
}

}  // namespace pebble
