#pragma once

#include <iterator>
#include <string_view>

namespace pebble {

// A game track that a song from a category folder replaces. A paired track also has a partner:
// the late, intense version of the same stage's music, which gets the intense version of the
// song placed in the track.
struct MusicTarget {
    std::string_view folder;
    std::string_view game_file;
    std::string_view partner = {};
};

inline constexpr std::string_view kMusicFolder = "music";
inline constexpr std::string_view kIntenseFolder = "music/chiptuneintense";

// In the order the run draws for them; a category's tracks left to right.
inline constexpr MusicTarget kMusicTargets[] = {
    {"music/battlefield", "hyaku.hps"},
    {"music/battlefield", "sp_metal.hps"},
    {"music/battlefield", "sp_zako.hps"},
    {"music/bonus", "target.hps"},
    {"music/bonus", "menu02.hps"},
    {"music/boss", "sp_giga.hps"},
    {"music/chiptune", "inis1_01.hps", "inis1_02.hps"},
    {"music/chiptune", "inis2_01.hps", "inis2_02.hps"},
    {"music/chiptune", "mrider.hps"},
    {"music/chiptune", "baloon.hps"},
    {"music/chiptune", "flatzone.hps"},
    {"music/depths", "kraid.hps"},
    {"music/dk", "garden.hps"},
    {"music/dk", "kongo.hps"},
    {"music/dk", "old_dk.hps"},
    {"music/fireemblem", "akaneia.hps"},
    {"music/final", "hyaku2.hps"},
    {"music/final", "sp_end.hps"},
    {"music/fountain", "izumi.hps"},
    {"music/fzero", "mutecity.hps"},
    {"music/fzero", "bigblue.hps"},
    {"music/gameover", "continue.hps"},
    {"music/ice", "icemt.hps"},
    {"music/kirby", "old_kb.hps"},
    {"music/kirby", "greens.hps"},
    {"music/mario", "docmari.hps"},
    {"music/mario", "rcruise.hps"},
    {"music/mario", "castle.hps"},
    {"music/mario", "smari3.hps"},
    {"music/menu", "menu01.hps"},
    {"music/menu", "menu3.hps"},
    {"music/metroid", "zebes.hps"},
    {"music/mother", "fourside.hps"},
    {"music/mother", "onetto.hps"},
    {"music/mother", "onetto2.hps"},
    {"music/opening", "opening.hps"},
    {"music/pokemon", "pokesta.hps"},
    {"music/pokemon", "pstadium.hps"},
    {"music/pokemon", "pura.hps"},
    {"music/siren", "siren.hps"},
    {"music/sleep", "1p_qk.hps"},
    {"music/starfox", "corneria.hps"},
    {"music/starfox", "venom.hps"},
    {"music/yoshi", "ystory.hps"},
    {"music/yoshi", "yorster.hps"},
    {"music/yoshi", "old_ys.hps"},
    {"music/young", "saria.hps"},
    {"music/zelda", "shrine.hps"},
    {"music/zelda", "greatbay.hps"},
};
static_assert(std::size(kMusicTargets) == 49);

}  // namespace pebble
