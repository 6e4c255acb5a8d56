#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pebble::sample {

// One synthetic song of the sample's music folders.
struct SampleSong {
    std::string_view folder;  // relative to the working folder
    std::string_view name;
};

// Every category of the program's table has a folder holding these songs, except: "music/depths"
// is missing, "music/boss" is empty, "music/battlefield" holds one song for its three tracks, and
// some names stand in several folders. "music/menu" also holds entries that are not songs (a
// folder named like one, a text file, a name with a longer suffix) and one song in capitals.
inline constexpr SampleSong kSampleSongs[] = {
    {"music/battlefield", "arena.hps"},
    {"music/bonus", "arena.hps"},
    {"music/bonus", "bonus_rush.hps"},
    {"music/chiptune", "chip_a.hps"},
    {"music/chiptune", "chip_b.hps"},
    {"music/chiptune", "chip_c.hps"},
    {"music/chiptuneintense", "chip_a.hps"},
    {"music/chiptuneintense", "chip_b.hps"},
    {"music/chiptuneintense", "chip_c.hps"},
    {"music/chiptuneintense", "chip_d.hps"},
    {"music/dk", "jungle.hps"},
    {"music/dk", "theme.hps"},
    {"music/dk", "barrel.hps"},
    {"music/fireemblem", "siege.hps"},
    {"music/final", "last_stand.hps"},
    {"music/final", "theme.hps"},
    {"music/fountain", "fountain.hps"},
    {"music/fzero", "circuit.hps"},
    {"music/fzero", "blue_remix.hps"},
    {"music/gameover", "continue.hps"},
    {"music/ice", "summit.hps"},
    {"music/kirby", "greens.hps"},
    {"music/kirby", "theme.hps"},
    {"music/mario", "theme.hps"},
    {"music/mario", "castle.hps"},
    {"music/mario", "cruise.hps"},
    {"music/mario", "pills.hps"},
    {"music/menu", "menu_calm.hps"},
    {"music/menu", "LOUD.HPS"},
    {"music/metroid", "brinstar.hps"},
    {"music/mother", "fourside.hps"},
    {"music/mother", "onett.hps"},
    {"music/opening", "intro.hps"},
    {"music/pokemon", "stadium.hps"},
    {"music/pokemon", "theme.hps"},
    {"music/pokemon", "pallet.hps"},
    {"music/siren", "siren.hps"},
    {"music/sleep", "lullaby.hps"},
    {"music/starfox", "corneria.hps"},
    {"music/starfox", "sector_y.hps"},
    {"music/yoshi", "island.hps"},
    {"music/yoshi", "story.hps"},
    {"music/young", "woods.hps"},
    {"music/zelda", "temple.hps"},
    {"music/zelda", "theme.hps"},
};
inline constexpr std::string_view kEmptyMusicFolder = "music/boss";
inline constexpr std::string_view kMissingMusicFolder = "music/depths";

// Writes the folder "music" with the songs above inside `folder`. Songs are made-up bytes of
// different lengths, some shorter and some longer than the sample image's tracks; a dangling
// link named like a song stands beside them.
void write_music_folders(const std::filesystem::path& folder, std::uint32_t variant);

}  // namespace pebble::sample
