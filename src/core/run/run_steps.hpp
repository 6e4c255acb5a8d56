#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "colors/color_catalogue.hpp"
#include "colors/color_state.hpp"
#include "flagset/game_share.hpp"
#include "gecko/free_space.hpp"
#include "music/custom_music.hpp"
#include "report/generation_log.hpp"
#include "report/run_snapshot.hpp"
#include "report/seed_hash.hpp"
#include "report/spoiler_page.hpp"
#include "run/data_files.hpp"
#include "run/output_transaction.hpp"
#include "run/run_model.hpp"
#include "run/run_plan.hpp"
#include "run/run_progress.hpp"
#include "run/run_record.hpp"
#include "util/message_sink.hpp"
#include "util/stop_check.hpp"

namespace pebble {

class SourceFingerprint;

// The steps of one generation run over its model, in the order of their random draws, and what
// they keep between them. GenerationRun is its face; only it includes this header.
class RunSteps {
public:
    // `progress` takes the run's reports and may ask it to stop (Cancelled, nothing left behind).
    RunSteps(RunPlan plan, MessageSink messages, RunProgress progress);

    // Runs every step in order; throws Error on a hard failure, leaving no output behind.
    void run();

    // Where the image goes ("output.iso" in build-code mode).
    const std::filesystem::path& output_path() const { return plan_.output; }
    // After run(): the image, then the log, the spoiler page and the patch when the run made
    // them, each with its size as it now stands.
    std::vector<WrittenOutput> written_files() const;
    // The patch a build-code run writes (it turns the clean image kCleanImage into the output);
    // empty in any other run.
    const std::filesystem::path& patch_file() const { return plan_.patch; }
    // The code players compare to know they made the same image; set once the run has read
    // every file that decides it (before the log is written).
    const std::string& seed_hash() const { return seed_hash_; }
    // What a player passes on to repeat the game (a flagset, or why there is none).
    const GameShare& share() const { return plan_.share; }
    // Lines the player should see beside the result, not only in a terminal (they are printed as
    // well): an image too large for a disc.
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    void seed_generator();
    // Throws Cancelled when the run was asked to stop, for long steps to call between their parts.
    StopCheck stop() const;
    void open_source();
    void check_installed_kit();
    void open_output();
    void check_color_catalogue();
    void load_fighters();
    void open_common_constants();
    void init_color_state();
    void write_patched_executable();
    void expand_executable();
    void write_title_and_banner();
    void install_replacements();
    void recolor();
    void replace_music();
    void apply_commands();
    void inject_frame_speeds();
    void write_fighter_data();
    void install_fighter_archives();
    SharedBytes run_banner();
    void take_result_values();
    void begin_reports(const StopCheck& stop);
    void release_fighters();
    void finish_reports();
    void build_image();
    void copy_beside_reports(SourceFingerprint& fingerprint);
    // `stop` is called between the copy's parts, beside the run's own stop check.
    void write_image(SourceFingerprint& fingerprint, const StopCheck& stop);
    void begin_output();

    RunPlan plan_;
    MessageSink messages_;
    RunModel model_;
    // The lock, the image, the log, the page and the patch: from before the first write until every
    // file is in place.
    std::unique_ptr<OutputTransaction> output_;
    ColorState colors_;
    FreeSpace free_space_;  // where this run's Gecko codes go; every run starts with all of it
    ColorCatalogue color_catalogue_;
    // The replacement files the colour check read, by their place in kReplacements, until they
    // are installed.
    std::array<SharedBytes, std::size(kReplacements)> replacement_data_;
    SharedBytes banner_;  // the banner the image gets, made when first asked for
    Bytes patched_dol_;   // read when the image opens, for the kit check and then the image
    std::string banner_reference_digest_;
    RunProgress progress_;
    std::string seed_hash_;
    RunRecord record_;  // what the steps did, for the seed hash, the log and the page
    // The log and the page while the image is written: all but what needs the seed hash is in them.
    std::unique_ptr<LogFile> log_;
    std::unique_ptr<SpoilerPageFile> page_;
    std::vector<std::string> warnings_;
};

}  // namespace pebble
