#include "run/generation_run.hpp"

#include "colors/color_mod.hpp"
#include "disc/banner.hpp"
#include "disc/delta_patch.hpp"
#include "disc/disc_capacity.hpp"
#include "disc/source_check.hpp"
#include "disc/source_fingerprint.hpp"
#include "engine/application.hpp"
#include "engine/canonical_commands.hpp"
#include "engine/gecko_commands.hpp"
#include "engine/parser.hpp"
#include "engine/value_check.hpp"
#include "engine/word_check.hpp"
#include "fighters/frame_speed_injection.hpp"
#include "flagset/flagset_commands.hpp"
#include "gecko/gecko_patcher.hpp"
#include "music/custom_music.hpp"
#include "music/music_targets.hpp"
#include "music/song_folder.hpp"
#include "report/generation_log.hpp"
#include "report/seed_hash.hpp"
#include "report/spoiler_page.hpp"
#include "run/data_files.hpp"
#include "run/earlier_output_set.hpp"
#include "run/game_kit.hpp"
#include "run/run_paths.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"
#include "util/input_warning.hpp"
#include "util/made_folder.hpp"

namespace pebble {

GenerationRun::GenerationRun(GenerationRequest request, MessageSink messages, RunProgress progress)
    : request_(std::move(request)), messages_(std::move(messages)), progress_(std::move(progress)) {}

std::filesystem::path GenerationRun::patch_file() const {
    return request_.build_code.empty() ? std::filesystem::path()
                                       : patch_path(request_.build_code, request_.build_folder);
}

std::filesystem::path GenerationRun::output_path() const {
    return request_.build_code.empty() ? request_.output : request_.build_folder / kBuildOutput;
}

// The order of these steps is the order of the run's random draws: the same seed and commands
// give the same image only while it holds.
void GenerationRun::run() {
    seed_generator();
    if (!request_.build_code.empty()) check_delta_ready(request_.build_code);
    check_paths();
    clear_kit_leftovers();
    require_kit_files();
    // Reading the commands draws nothing, so it comes first: commands that cannot be read or
    // run are refused before the output file exists.
    parse_commands();
    find_share();
    check_music_folder();
    lock_output();
    struct Step {
        RunStage stage;
        void (GenerationRun::*work)();
    };
    static constexpr Step kSteps[] = {
        {RunStage::opening, &GenerationRun::open_image},
        {RunStage::fighters, &GenerationRun::load_fighters},
        {RunStage::fighters, &GenerationRun::open_common_constants},
        {RunStage::fighters, &GenerationRun::init_color_state},
        {RunStage::fighters, &GenerationRun::write_patched_executable},
        {RunStage::fighters, &GenerationRun::expand_executable},
        {RunStage::fighters, &GenerationRun::write_title_and_banner},
        {RunStage::fighters, &GenerationRun::install_replacements},
        // Colours come from a freshly seeded generator, whatever was drawn before.
        {RunStage::colours, &GenerationRun::seed_generator},
        {RunStage::colours, &GenerationRun::recolor},
        {RunStage::music, &GenerationRun::replace_music},
        {RunStage::commands, &GenerationRun::apply_commands},
        {RunStage::commands, &GenerationRun::inject_frame_speeds},
        {RunStage::commands, &GenerationRun::write_fighter_data},
        {RunStage::commands, &GenerationRun::take_result_values},
        // The seed hash, and so the log and the page, wait for the image: the source's fingerprint
        // is taken as its bytes pass into it.
        {RunStage::commands, &GenerationRun::build_image},
    };
    // A stop is seen between any two steps, not only where a stage begins.
    const Step* previous = nullptr;
    for (const Step& step : kSteps) {
        if (!previous || previous->stage != step.stage) {
            progress_.step(step.stage, 0.0);
        } else {
            progress_.stop_if_asked();
        }
        (this->*step.work)();
        previous = &step;
    }
}

void GenerationRun::take_result_values() {
    if (request_.log || request_.report) snapshot_.result = fighter_values(fighters_, Ratings::stored, stop());
}

void GenerationRun::seed_generator() { random_.seed(request_.seed); }

StopCheck GenerationRun::stop() const {
    return [this] { progress_.stop_if_asked(); };
}

void GenerationRun::open_image() {
    disc_ = open_clean_source(request_.source, messages_, request_.typed_from);
    // Gecko addresses and the colour catalogue are checked before the output file exists.
    check_gecko_commands(flags_, disc_->dol_size());
    check_color_catalogue();
    // The description may be missing or wrong: an executable that is the source's own decides.
    // Read once, so the executable checked is the one installed.
    patched_dol_ = disc_->read_patched_dol(require(kPatchedDol));
    const GameKit kit = installed_kit(read_game_kit(), patched_dol_, disc_->get_dol());
    check_kit_abilities(kit, flags_);
    if (request_.report) {
        for (const KitAbility ability : kit.lacking) snapshot_.kit_lacking.push_back(kit.lacking_text(ability));
    }
    if (request_.report) {
        const Bytes head = disc_->seek_and_read(0, DiscImage::kRevisionOffset + 1);
        const auto game_id = head.begin() + DiscImage::kGameIdOffset;
        snapshot_.game_id.assign(game_id, game_id + DiscImage::kGameIdSize);
        snapshot_.revision = head[DiscImage::kRevisionOffset];
    }
    partials_ = std::make_shared<PartialFolder>(output_path(), "the output image");
    output_ = std::make_unique<OutputFile>(output_path(), request_.copy_method, partials_);
}

// The colour targets are checked against the files as the colour step will see them: the
// replacement files for the names that are replaced before it, the source's files otherwise.
// A replacement read here is the one installed later, so it is read once. A target that a
// replacement cannot hold may be that kit file's fault as well as the catalogue's: the message
// names both.
void GenerationRun::check_color_catalogue() {
    for (const Replacement& replacement : kReplacements) require(replacement.with);
    const std::filesystem::path path = require(kColorCatalogue);
    const Bytes catalogue = read_whole_file(path, kMaxColorCatalogueSize);
    read_files_.push_back({std::string(kColorCatalogue.path), sha256_hex(catalogue)});
    color_catalogue_ = read_color_catalogue(catalogue, path);
    const DataFile* looked_at = nullptr;  // the kit file of the last lookup, if it was one
    const auto lookup = [&](std::string_view name) -> SharedBytes {
        looked_at = nullptr;
        MeleeFile* file = disc_->fst().find_file(name);
        if (!file) return nullptr;
        if (disc_->fst().find_file(kBannerFile) == file) {
            looked_at = &kReferenceBanner;
            return run_banner();
        }
        for (std::size_t i = 0; i < std::size(kReplacements); ++i) {
            if (disc_->fst().find_file(kReplacements[i].image_file) != file) continue;
            SharedBytes& data = replacement_data_[i];
            if (!data) data = std::make_shared<Bytes>(read_whole_file(require(kReplacements[i].with)));
            looked_at = &kReplacements[i].with;
            return data;
        }
        return disc_->file_data(*file);
    };
    try {
        pebble::check_color_catalogue(color_catalogue_, path.string(), lookup);
    } catch (const Error& error) {
        if (!looked_at) throw;
        throw Error(std::string(error.what()) + "; that file is the kit file " + std::string(looked_at->path) + " (" +
                    std::string(looked_at->purpose) + ")");
    }
}

void GenerationRun::load_fighters() {
    fighters_ = pebble::load_fighters(*disc_, events_, messages_);
    // The source's ratings are computed here for the page only: the run stores none until its
    // commands start.
    if (request_.report) snapshot_.source = fighter_values(fighters_, Ratings::computed, stop());
}

void GenerationRun::init_color_state() {
    colors_ = ColorState{};
    colors_.wildness = random_.integer_inclusive(0, 100);
}

void GenerationRun::open_common_constants() {
    // The lookup also takes a longer name that contains "PlCo.dat": messages say which it took.
    MeleeFile& file = disc_->required_file(PlCo::kFileName);
    const std::string named = file.name == PlCo::kFileName
                                  ? file.name
                                  : file.name + " (the file found for " + std::string(PlCo::kFileName) + ")";
    common_ = std::make_unique<PlCo>(disc_->file_data(file), named);
    if (request_.report) constants_before_ = constant_values(*common_);
}

void GenerationRun::parse_commands() {
    check_items(request_.commands);
    flags_ = parse_flags(request_.commands, input_warning_lines(messages_, request_.strict));
    check_commands(flags_);
    // What the description says is refused before the output exists; the executable may refuse
    // more once the image is open.
    check_kit_abilities(read_game_kit(), flags_);
    for (const Command& flag : flags_.commands) {
        if (flag.from_item) continue;
        for (const std::string& warning : number_warnings(flag)) warn_input(messages_, request_.strict, warning);
    }
}

// The catalogues only name what to share: a run without them still makes its image, and says why
// it has no flagset. The page's copyable flagset is asked for, so a seed that cannot be one is
// refused before anything is written.
void GenerationRun::find_share() {
    if (request_.report) {
        if (const auto refusal = flagset_seed_refusal(request_.seed)) {
            throw Error(*refusal +
                        ", and the spoiler page shows the flagset that repeats the game; choose a seed "
                        "without '/'");
        }
    }
    try {
        share_ = share_game(request_.seed, request_.commands, FlagCatalogues::read(), request_.flagset);
    } catch (const Error& error) {
        share_ = share_game(request_.seed, request_.commands, {});  // for the commands to share
        share_.flagset.reset();                                     // --flagset reads the catalogues too
        share_.no_flagset = "the flag catalogues cannot be read: " + std::string(error.what());
    }
    if (!request_.build_code.empty()) {
        share_.flagset.reset();
        share_.no_flagset = "a build-code image keeps the intro movies, which a flagset run blanks";
        share_.commands += " with the build code " + request_.build_code;
    }
}

void GenerationRun::write_patched_executable() {
    read_files_.push_back({std::string(kPatchedDol.path), sha256_hex(patched_dol_)});
    disc_->write_dol(std::move(patched_dol_));
}

void GenerationRun::expand_executable() { expand_dol(*disc_); }

void GenerationRun::write_title_and_banner() {
    set_game_name(*disc_, kGameTitle);
    SharedBytes banner = run_banner();
    read_files_.push_back({std::string(kReferenceBanner.path), banner_reference_digest_});
    disc_->replace_file_data(kBannerFile, std::move(banner));
}

// Made once and in memory: a banner file beside the program would be shared by every run started
// there, and the program folder may not be writable. The colour check sees the same bytes the
// image gets.
SharedBytes GenerationRun::run_banner() {
    if (!banner_) {
        const Bytes reference = read_whole_file(require(kReferenceBanner));
        banner_reference_digest_ = sha256_hex(reference);
        banner_ = with_context(std::string(kReferenceBanner.path),
                               [&] { return std::make_shared<Bytes>(make_banner(reference, request_.seed)); });
    }
    return banner_;
}

void GenerationRun::install_replacements() {
    for (std::size_t i = 0; i < std::size(kReplacements); ++i) {
        const std::string role(kReplacements[i].with.path);
        if (replacement_data_[i]) {
            read_files_.push_back({role, sha256_hex(*replacement_data_[i])});
            disc_->replace_file_data(kReplacements[i].image_file, std::move(replacement_data_[i]));
        } else if (const auto placed =
                       disc_->replace_file(kReplacements[i].image_file, require(kReplacements[i].with))) {
            read_files_.push_back({role, sha256_hex(*placed)});
        }
    }
}

void GenerationRun::recolor() {
    if (request_.report) snapshot_.textures_before = texture_shots(color_catalogue_, *disc_);
    color_mod(color_catalogue_, *disc_, {colors_, random_});
    if (request_.report) snapshot_.textures_after = texture_shots(color_catalogue_, *disc_);
}

void GenerationRun::replace_music() {
    std::vector<std::string> used_songs;
    MusicReplacer music(*disc_, random_, messages_, used_songs, !request_.quiet);
    music.custom_music();
    songs_ = music.placements();
    std::error_code ignored;
    snapshot_.music_folder = std::filesystem::is_directory(kMusicFolder, ignored);
}

void GenerationRun::apply_commands() {
    CommandTargets targets{fighters_,   *common_,     random_,       messages_,      events_,
                           disc_.get(), &free_space_, &gecko_codes_, request_.strict};
    activate_flags(flags_, targets,
                   [&](std::size_t done) { progress_.step(RunStage::commands, done, flags_.commands.size()); });
}

void GenerationRun::inject_frame_speeds() { write_all(fighters_, *disc_); }

void GenerationRun::write_fighter_data() { pebble::write_fighter_data(fighters_); }

// Every file beside the program that went into the image is fingerprinted from the bytes the run
// read and placed, as it read them (a file renamed over meanwhile changes neither the image nor
// the code); the songs from the files they were opened as.
void GenerationRun::digest_inputs(const std::string& source_fingerprint) {
    for (const SongPlacement& song : songs_) {
        if (song.file)
            read_files_.push_back({song.target + " <- " + song.song.generic_string(), sha256_hex(*song.file)});
    }
    seed_hash_ =
        pebble::seed_hash(PEBBLE_VERSION, {source_fingerprint, request_.seed, canonical_commands(flags_), read_files_});
}

void GenerationRun::write_log() {
    LogRun run{PEBBLE_VERSION, request_.seed, request_.commands, share_.flagset, share_.no_flagset, {}, {}};
    if (!request_.build_code.empty()) {
        run.patch = patch_file().generic_string();
        run.clean_image = std::string(kCleanImage);
    }
    log_.emplace(make_log(output_path(), seed_hash_, run, snapshot_.result, partials_, stop()));
}

void GenerationRun::write_report() {
    snapshot_.seed = request_.seed;
    snapshot_.seed_hash = seed_hash_;
    snapshot_.version = PEBBLE_VERSION;
    snapshot_.commands = request_.commands;
    snapshot_.flagset = share_.flagset.value_or("");
    snapshot_.no_flagset = share_.no_flagset;
    snapshot_.shared_commands = share_.commands;
    snapshot_.date = utc_now();
    snapshot_.constants = constant_values(constants_before_, *common_);
    snapshot_.gecko_codes = gecko_codes_;
    snapshot_.music = track_music(songs_);
    report_.emplace(make_spoiler_page(output_path(), snapshot_, partials_, stop()));
}

void GenerationRun::build_image() {
    if (request_.build_code.empty()) {
        // Read once: both movies share the one buffer.
        const SharedBytes blank = std::make_shared<Bytes>(read_whole_file(require(kBlankMovie)));
        read_files_.push_back({std::string(kBlankMovie.path), sha256_hex(*blank)});
        for (const std::string_view movie : kBlankedMovies) disc_->replace_file_data(movie, blank);
    }
    disc_->build_iso();
    if (const auto warning = disc_capacity_warning(disc_->layout().length())) {
        warnings_.push_back(*warning);
        messages_(*warning);
    }
    progress_.step(RunStage::writing, 0.0);
    SourceFingerprint fingerprint(disc_->source());
    output_->write(
        disc_->layout(), disc_->source(),
        [&](std::uint64_t done, std::uint64_t total) { progress_.step(RunStage::writing, done, total); }, &fingerprint);
    digest_inputs(fingerprint.finish());
    if (request_.log) write_log();
    if (request_.report) write_report();
    // The patch is made from the finished image before it takes its place, so a failed patch
    // leaves an earlier output where it was. A run stopped after the patch still leaves nothing.
    std::optional<MadeFolder> patch_folder;
    std::optional<PartialFile> patch;
    if (!request_.build_code.empty()) {
        progress_.step(RunStage::patch, 0.0);
        patch_folder.emplace(patch_path(request_.build_code, request_.build_folder).parent_path());
        patch.emplace(make_xdelta(request_.build_code, output_->partial(), request_.build_folder,
                                  [&](double read) { progress_.step(RunStage::patch, read); }));
        progress_.step(RunStage::patch, 1.0);
        patch->commit();
    }
    // Under the lock and in this order, so that what stands at the output's name after any run
    // is one run's image, log and page; the partial folder goes with the last of them.
    const EarlierOutputSet earlier(output_path(), request_.log, request_.report);
    output_->commit();
    if (log_) log_->commit();
    if (report_) report_->commit();
    earlier.remove_unwritten();
    if (const std::optional<std::string> note = earlier.note()) messages_(*note);
    output_.reset();
    log_.reset();
    report_.reset();
    partials_.reset();
    lock_.reset();
}

void GenerationRun::lock_output() {
    const std::string output = output_path().string();
    const auto waiting = [&] { messages_("waiting for another run writing " + output); };
    lock_.emplace(output_path(), request_.wait ? std::function<void()>(waiting) : nullptr, stop());
}

// Every file the run writes against every file it reads, before anything is written.
void GenerationRun::check_paths() const {
    std::vector<ReadPath> reads{{request_.source, "the source image"}};
    // Every file beside the program (the kit, the catalogues, the options), links followed.
    for (const char* folder : {"Data", "Textures"}) add_folder_reads(reads, folder, "the data file", output_path());
    add_folder_reads(reads, kMusicFolder, "the song", output_path());
    if (!request_.flagset_file.empty()) {
        reads.push_back({request_.flagset_file, "the flagset file " + request_.flagset_file.string()});
    }
    const bool build_mode = !request_.build_code.empty();
    if (build_mode) {
        if (const std::optional<std::filesystem::path> tool = delta_tool()) {
            reads.push_back({*tool, "the delta tool " + tool->string()});
        }
    }
    std::vector<WritePath> writes{{output_path(), "the output image", !build_mode},
                                  {lock_path(output_path()), "the lock file", !build_mode}};
    for (WritePath& write : output_set_writes(output_path(), request_.log, request_.report, !build_mode)) {
        writes.push_back(std::move(write));
    }
    if (build_mode) {
        reads.push_back({kCleanImage, "the clean image " + std::string(kCleanImage)});
        writes.push_back({patch_path(request_.build_code, request_.build_folder), "the patch", false, true});
    }
    check_run_paths(reads, writes);
}

std::vector<WrittenOutput> GenerationRun::written_files() const {
    std::vector<WrittenOutput> files;
    const auto add = [&](const char* what, const std::filesystem::path& path) {
        std::error_code missing;  // removed since: not listed
        const std::uintmax_t size = std::filesystem::file_size(path, missing);
        if (!missing) files.push_back({what, path, size});
    };
    add("the image", output_path());
    if (request_.log) add("the log", log_path(output_path()));
    if (request_.report) add("the spoiler page", spoiler_page_path(output_path()));
    if (!request_.build_code.empty()) add("the patch", patch_file());
    return files;
}

void generate_seed(const GenerationRequest& request, MessageSink messages) {
    GenerationRun(request, std::move(messages)).run();
}

}  // namespace pebble
