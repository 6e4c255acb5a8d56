#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/pl_common.hpp"
#include "gecko/gecko_patcher.hpp"
#include "music/custom_music.hpp"
#include "report/fighter_values.hpp"
#include "report/texture_pictures.hpp"

namespace pebble {

// A common constant of "PlCo.dat" as the source held it and as the image holds it.
struct ConstantValues {
    std::string_view name;  // as commands name it
    double before = 0;
    double after = 0;
    bool integer = false;
};

// A game track and the song now in it; an empty song: the track kept the game's music.
struct TrackMusic {
    std::string track;
    std::string song;  // with its folder
};

// What the page's run header shows of a run.
struct RunHeading {
    std::string seed;
    std::string seed_hash;
    std::string version;
    std::string commands;
    std::string flagset;          // one that repeats the game; empty when there is none,
    std::string no_flagset;       // then why not,
    std::string shared_commands;  // and the command string with its seed item to share instead
    std::string game_id;
    int revision = 0;
    std::string date;  // when the run was made, UTC
};

// What one run did, with the source's values beside the result's: the log and the spoiler page
// are both rendered from it, so they cannot disagree.
struct RunSnapshot : RunHeading {
    std::vector<FighterValues> source;  // without tags: only compared with the result's
    std::vector<FighterValues> result;
    std::vector<ConstantValues> constants;
    std::vector<WrittenGeckoCode> gecko_codes;
    bool music_folder = false;
    std::vector<TrackMusic> music;             // every track, in the order the music step visits them
    std::vector<TextureShot> textures_before;  // the same textures before and after recolouring
    std::vector<TextureShot> textures_after;
    // What the game kit could not do in this run ("this game kit was made from your disc; it has
    // no colour targets, so no colours change"), one line for each ability it lacks.
    std::vector<std::string> kit_lacking;
};

// Every track the music step visits (partners right behind their tracks) with the song placed
// in it, if any.
std::vector<TrackMusic> track_music(const std::vector<SongPlacement>& placements);

// The common constants' values in table order, and beside the values they had before.
std::vector<double> constant_values(const PlCo& common);
std::vector<ConstantValues> constant_values(const std::vector<double>& before, const PlCo& after);

// The date and time now, "2026-12-15 22:40 UTC".
std::string utc_now();

}  // namespace pebble
