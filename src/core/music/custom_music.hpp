#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "disc/disc_image.hpp"
#include "util/message_sink.hpp"
#include "util/random.hpp"

namespace pebble {

// A song the music step placed, under the name of the game's file it took the place of.
struct SongPlacement {
    std::string target;
    std::filesystem::path song;              // with its folder: "music/menu/calm.hps"
    std::shared_ptr<const OpenedFile> file;  // the song as opened and placed (null: no such track)
};

// The music step of a run: replaces the game's tracks with songs drawn from the category folders
// of "music". Everything it changes belongs to the run: the image, the generator and the names of
// the songs placed so far (a name counts as used whichever folder it came from).
class MusicReplacer {
public:
    static constexpr int kMaxRerolls = 10;

    // `name_songs`: each placed song is a line of `messages`, "hyaku.hps: music/battlefield/x.hps",
    // besides what went wrong.
    MusicReplacer(DiscImage& disc, Random& random, MessageSink messages, std::vector<std::string>& used_songs,
                  bool name_songs = true);

    // Every track in table order. Without a "music" folder it does nothing and draws nothing.
    void custom_music();

    // Draws a song of `folder` for `game_file`, drawing again while it was used already, ten times
    // at most from `attempts`; places it and gives its name. Gives "" without a draw when the
    // folder is missing (after saying so) or holds no songs.
    std::string random_music(const std::string& folder, std::string_view game_file, int attempts = 0);

    // Replaces `game_file` with the song at `path`.
    void specific_music(const std::filesystem::path& path, std::string_view game_file);

    // Every song placed so far, in the order placed.
    const std::vector<SongPlacement>& placements() const { return placements_; }

private:
    bool is_used(const std::string& song) const;

    DiscImage& disc_;
    Random& random_;
    MessageSink messages_;
    std::vector<std::string>& used_songs_;
    bool name_songs_;
    std::vector<SongPlacement> placements_;
};

}  // namespace pebble
