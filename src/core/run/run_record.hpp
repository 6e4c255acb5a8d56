#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/generation_log.hpp"
#include "report/run_snapshot.hpp"
#include "report/seed_hash.hpp"
#include "run/run_plan.hpp"
#include "util/stop_check.hpp"

namespace pebble {

// What the steps of one run did, each step adding its piece as it goes: the seed hash, the log
// and the spoiler page are rendered from it, so nothing is read again to be reported. The pieces
// only the page shows are taken only when the page is asked for.
struct RunRecord {
    // Every data file placed, with the digest of the bytes the run read, in the order it read them.
    std::vector<FileDigest> files_read;
    std::string game_id;  // the source's header, as it was checked
    int revision = 0;
    std::vector<std::string> kit_lacking;        // what the installed kit cannot do, one line each
    std::vector<FighterValues> source_values;    // the fighters as loaded
    std::vector<FighterValues> result_values;    // and as written back
    std::vector<double> constants_before;        // the common constants as loaded, in table order
    std::vector<TextureTexels> textures_before;  // the recoloured textures before and after
    std::vector<TextureTexels> textures_after;
    bool music_folder = false;
    std::vector<SongPlacement> songs;  // every song placed, in the order the music step placed them
    std::vector<WrittenGeckoCode> gecko_codes;

    // A data file the run placed, by its role ("Data/patched.dol"), from the bytes it read.
    void add_read(std::string_view role, std::span<const std::uint8_t> bytes);
    // One placed as a whole file, read through the descriptor it was opened with.
    void add_read(std::string_view role, const OpenedFile& file);

    // What decides the image: the source as it was copied, the plan, the files read and the songs.
    SeedHashInputs seed_hash_inputs(const std::string& source_fingerprint, const RunPlan& plan) const;
    // What the log says of the run besides the fighters.
    LogRun log_run(const RunPlan& plan) const;
    // The page's view of the run but its seed hash; the fighters' values move into it, so the log
    // comes first, and the textures' pictures are made here, beside the image's copy.
    // `stop` is called before each picture.
    RunSnapshot take_page(const RunPlan& plan, const PlCo& common, const StopCheck& stop = {});
};

}  // namespace pebble
