/*
 * Works out the parts of a run's snapshot that are not simply copied: the song in each track, the
 * common constants before and after, and the time. What the one-argument `constant_values` returns
 * can serve as `before` in the other, which matches it with kCommonConstants by index, so both
 * depend on the table's order.
 */
#include "report/run_snapshot.hpp"

#include <ctime>

#include "music/music_targets.hpp"

namespace pebble {

std::vector<TrackMusic> track_music(const std::vector<SongPlacement>& placements) {
    const auto song_in = [&](std::string_view track) {
        // The first placement naming a track wins; a track that none names gets an empty song.
        for (const SongPlacement& placement : placements) {
            if (placement.target == track) return placement.song.generic_string();
        }
        return std::string();
    };
    std::vector<TrackMusic> tracks;
    for (const MusicTarget& target : kMusicTargets) {
        tracks.push_back({std::string(target.game_file), song_in(target.game_file)});
        if (!target.partner.empty()) tracks.push_back({std::string(target.partner), song_in(target.partner)});
    }
    return tracks;
}

std::vector<ConstantValues> constant_values(const std::vector<double>& before, const PlCo& after) {
    std::vector<ConstantValues> values;
    for (std::size_t i = 0; i < std::size(kCommonConstants); ++i) {
        const CommonConstant& constant = kCommonConstants[i];
        // A `before` shorter than the table gives 0 for the constants it lacks.
        values.push_back({constant.name, i < before.size() ? before[i] : 0, after.value(constant), constant.integer});
    }
    return values;
}

std::vector<double> constant_values(const PlCo& common) {
    std::vector<double> values;
    for (const CommonConstant& constant : kCommonConstants) values.push_back(common.value(constant));
    return values;
}

std::string utc_now() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

}  // namespace pebble
