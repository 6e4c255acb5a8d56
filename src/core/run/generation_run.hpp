#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/pl_common.hpp"
#include "colors/color_catalogue.hpp"
#include "colors/color_state.hpp"
#include "disc/disc_image.hpp"
#include "disc/output_file.hpp"
#include "engine/command.hpp"
#include "events/event_registry.hpp"
#include "fighters/fighter.hpp"
#include "flagset/game_share.hpp"
#include "gecko/free_space.hpp"
#include "music/custom_music.hpp"
#include "report/run_snapshot.hpp"
#include "report/seed_hash.hpp"
#include "run/data_files.hpp"
#include "run/run_progress.hpp"
#include "util/message_sink.hpp"
#include "util/output_lock.hpp"
#include "util/partial_file.hpp"
#include "util/random.hpp"
#include "util/stop_check.hpp"

namespace pebble {

// What one generation is asked to do.
struct GenerationRequest {
    std::string commands;
    std::filesystem::path source;
    std::filesystem::path output;
    std::string seed;
    bool log = false;
    std::string build_code;                      // not empty: build-code mode
    CopyMethod copy_method = CopyMethod::clone;  // the first way tried for unchanged ranges
    bool report = false;                         // also write the spoiler page
    std::string flagset;                         // the flagset text the run was made from, if any
    std::filesystem::path flagset_file;          // where that text was read from, if from a file
    bool wait = true;                            // wait for another run writing the same output, or refuse
    bool quiet = false;  // `messages` gets only what went wrong, not the name of each song placed
    // Warnings about the commands (text outside bars, a command that changes nothing) end the run
    // as errors, before the image is in place.
    bool strict = false;
    // The folder the paths are relative to, as the user typed it (the command line's -C DIR), for
    // commands that messages suggest; empty for the working folder.
    std::filesystem::path typed_from;
    // Where build-code mode writes output.iso and seeds/: the folder the player started in when
    // the program went to its own folder; empty for the working folder.
    std::filesystem::path build_folder;
};

// A file a finished run wrote.
struct WrittenOutput {
    std::string what;  // "the image", "the log", "the spoiler page", "the patch"
    std::filesystem::path path;
    std::uintmax_t size = 0;
};

// One generation run: owns everything it reads or changes, from the random generator to the
// opened image, and drops it all at its end. A second run builds everything afresh, so the same
// request always gives the same bytes. Paths are relative to the working directory.
class GenerationRun {
public:
    // `progress` takes the run's reports and may ask it to stop (Cancelled, nothing left behind).
    GenerationRun(GenerationRequest request, MessageSink messages, RunProgress progress = {});

    // Runs every step in order; throws Error on a hard failure, leaving no output behind.
    void run();

    // Where the image goes ("output.iso" in build-code mode).
    std::filesystem::path output_path() const;
    // After run(): the image, then the log, the spoiler page and the patch when the run made
    // them, each with its size as it now stands.
    std::vector<WrittenOutput> written_files() const;
    // The patch a build-code run writes (it turns the clean image kCleanImage into the output);
    // empty in any other run.
    std::filesystem::path patch_file() const;
    // The code players compare to know they made the same image; set once the run has read
    // every file that decides it (before the log is written).
    const std::string& seed_hash() const { return seed_hash_; }
    // What a player passes on to repeat the game (a flagset, or why there is none); set once the
    // commands are read.
    const GameShare& share() const { return share_; }
    // Lines the player should see beside the result, not only in a terminal (they are printed as
    // well): an image too large for a disc.
    const std::vector<std::string>& warnings() const { return warnings_; }

private:
    void seed_generator();
    // Throws Cancelled when the run was asked to stop, for long steps to call between their parts.
    StopCheck stop() const;
    void open_image();
    void check_color_catalogue();
    void load_fighters();
    void open_common_constants();
    void init_color_state();
    void parse_commands();
    void find_share();
    void write_patched_executable();
    void expand_executable();
    void write_title_and_banner();
    void install_replacements();
    void recolor();
    void replace_music();
    void apply_commands();
    void inject_frame_speeds();
    void write_fighter_data();
    SharedBytes run_banner();
    void take_result_values();
    void digest_inputs(const std::string& source_fingerprint);
    void write_log();
    void write_report();
    void build_image();
    void check_paths() const;
    void lock_output();

    GenerationRequest request_;
    MessageSink messages_;
    Random random_;
    std::unique_ptr<DiscImage> disc_;
    std::optional<OutputLock> lock_;           // held from before the first write until every file is in place
    std::shared_ptr<PartialFolder> partials_;  // the image, log and page until they take their places
    std::unique_ptr<OutputFile> output_;
    EventRegistry events_;
    std::vector<Fighter> fighters_;
    std::unique_ptr<PlCo> common_;
    CommandList flags_;
    GameShare share_;
    ColorState colors_;
    FreeSpace free_space_;  // where this run's Gecko codes go; every run starts with all of it
    ColorCatalogue color_catalogue_;
    // The replacement files the colour check read, by their place in kReplacements, until they
    // are installed.
    std::array<SharedBytes, std::size(kReplacements)> replacement_data_;
    SharedBytes banner_;  // the banner the image gets, made when first asked for
    Bytes patched_dol_;   // read when the image opens, for the kit check and then the image
    std::string banner_reference_digest_;
    std::optional<PartialFile> log_;  // written before the image, put in place after it
    RunProgress progress_;
    std::optional<PartialFile> report_;   // like the log
    std::vector<FileDigest> read_files_;  // every data file placed, as read, for the seed hash
    std::string seed_hash_;
    // What the spoiler page shows besides the result, taken only when it is asked for.
    RunSnapshot snapshot_;
    std::vector<double> constants_before_;
    std::vector<WrittenGeckoCode> gecko_codes_;
    std::vector<SongPlacement> songs_;
    std::vector<std::string> warnings_;
};

// The whole run for a request.
void generate_seed(const GenerationRequest& request, MessageSink messages);

}  // namespace pebble
