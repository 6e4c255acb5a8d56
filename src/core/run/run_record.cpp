/*
 * Gathers what one run did and hands it out in three forms: the inputs of the seed hash, the run's
 * part of the log, and the spoiler page's snapshot. Digests pile up in files_read as data files
 * are placed, so the hash inputs are complete only after the last add_read and the last song. The
 * hash and log methods are const and copy what they need, while take_page empties parts of the
 * record and so belongs last.
 */
#include "run/run_record.hpp"

#include <utility>

#include "disc/delta_patch.hpp"
#include "engine/canonical_commands.hpp"
#include "util/version.hpp"

namespace pebble {

void RunRecord::add_read(std::string_view role, std::span<const std::uint8_t> bytes) {
    files_read.push_back({std::string(role), sha256_hex(bytes)});
}

// A song is fingerprinted from the file it was opened as (a file renamed over meanwhile changes
// neither the image nor the code).
void RunRecord::add_read(std::string_view role, const OpenedFile& file) {
    files_read.push_back({std::string(role), sha256_hex(file)});
}

SeedHashInputs RunRecord::seed_hash_inputs(const std::string& source_fingerprint, const RunPlan& plan) const {
    // Starts from a copy of files_read, so the songs appended below follow the data files in the
    // inputs without entering the record itself.
    SeedHashInputs inputs{source_fingerprint, plan.request.seed, canonical_commands(plan.commands.list()), files_read};
    FileDigests digests;  // a song placed in several tracks is read once
    for (const SongPlacement& song : songs) {
        if (song.file)
            inputs.files.push_back({song.target + " <- " + song.song.generic_string(), digests.sha256_hex(*song.file)});
    }
    return inputs;
}

LogRun RunRecord::log_run(const RunPlan& plan) const {
    LogRun run{
        PEBBLE_VERSION, plan.request.seed, plan.request.commands, plan.share.flagset, plan.share.no_flagset, {}, {}};
    // Outside build-code mode both fields keep the empty values set above.
    if (!plan.request.build_code.empty()) {
        run.patch = plan.patch.generic_string();
        run.clean_image = std::string(kCleanImage);
    }
    return run;
}

RunSnapshot RunRecord::take_page(const RunPlan& plan, const PlCo& common, const StopCheck& stop) {
    RunSnapshot page;
    page.seed = plan.request.seed;
    page.version = PEBBLE_VERSION;
    page.commands = plan.request.commands;
    page.flagset = plan.share.flagset.value_or("");
    page.no_flagset = plan.share.no_flagset;
    page.shared_commands = plan.share.commands;
    page.game_id = game_id;
    page.revision = revision;
    page.date = utc_now();
    // Moving avoids copying every fighter's values, but a second call would find none to show.
    page.source = std::move(source_values);
    page.result = std::move(result_values);
    page.constants = constant_values(constants_before, common);
    page.gecko_codes = gecko_codes;
    page.music_folder = music_folder;
    page.music = track_music(songs);
    // The exchange leaves the record's list empty at once, so the earlier texels are no longer
    // held there while the later ones become pictures.
    page.textures_before = texture_shots(std::exchange(textures_before, {}), stop);
    page.textures_after = texture_shots(std::exchange(textures_after, {}), stop);
    page.kit_lacking = kit_lacking;
    return page;
}

}  // namespace pebble
