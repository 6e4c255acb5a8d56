/*
 * Builds a track's readable name from its row in kMusicTargets, falling back to the file name when
 * no row has it.
 */
#include "music/track_name.hpp"

#include "music/music_targets.hpp"

namespace pebble {

std::string track_name(std::string_view game_file) {
    const std::string_view folder_prefix = "music/";
    int place = 0;
    for (const MusicTarget& target : kMusicTargets) {
        if (target.game_file != game_file && target.partner != game_file) continue;
        // The place is the number of earlier rows with the same folder, plus one: two such rows
        // before this one give "track 3".
        for (const MusicTarget& earlier : kMusicTargets) {
            if (&earlier == &target) break;
            if (earlier.folder == target.folder) ++place;
        }
        std::string_view category = target.folder;
        if (category.starts_with(folder_prefix)) category.remove_prefix(folder_prefix.size());
        return std::string(category) + " track " + std::to_string(place + 1) +
               (target.partner == game_file ? ", intense" : "") + " (" + std::string(game_file) + ")";
    }
    return std::string(game_file);
}

}  // namespace pebble
