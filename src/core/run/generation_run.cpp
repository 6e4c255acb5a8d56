#include "run/generation_run.hpp"

#include <atomic>
#include <exception>
#include <optional>

#include "run/run_steps.hpp"

#include "colors/color_mod.hpp"
#include "disc/banner.hpp"
#include "disc/delta_patch.hpp"
#include "disc/disc_capacity.hpp"
#include "disc/image_sink.hpp"
#include "disc/source_check.hpp"
#include "disc/source_fingerprint.hpp"
#include "engine/application.hpp"
#include "engine/canonical_commands.hpp"
#include "engine/gecko_commands.hpp"
#include "engine/parser.hpp"
#include "engine/value_check.hpp"
#include "engine/word_check.hpp"
#include "fighters/fighter_archives.hpp"
#include "fighters/frame_speed_injection.hpp"
#include "flagset/flagset_commands.hpp"
#include "gecko/gecko_layout.hpp"
#include "gecko/gecko_patcher.hpp"
#include "music/custom_music.hpp"
#include "music/music_targets.hpp"
#include "music/song_folder.hpp"
#include "platform/background_task.hpp"
#include "report/generation_log.hpp"
#include "report/seed_hash.hpp"
#include "report/spoiler_page.hpp"
#include "run/data_files.hpp"
#include "run/game_kit.hpp"
#include "run/run_paths.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"
#include "util/input_warning.hpp"
#include "util/version.hpp"

namespace pebble {

RunSteps::RunSteps(RunPlan plan, MessageSink messages, RunProgress progress)
    : plan_(std::move(plan)), messages_(std::move(messages)), progress_(std::move(progress)) {}

// The order of these steps is the order of the run's random draws: the same seed and commands
// give the same image only while it holds.
void RunSteps::run() {
    seed_generator();
    begin_output();
    struct Step {
        RunStage stage;
        void (RunSteps::*work)();
    };
    static constexpr Step kSteps[] = {
        {RunStage::opening, &RunSteps::open_source},
        {RunStage::opening, &RunSteps::check_color_catalogue},
        {RunStage::opening, &RunSteps::check_installed_kit},
        {RunStage::opening, &RunSteps::open_output},
        {RunStage::fighters, &RunSteps::load_fighters},
        {RunStage::fighters, &RunSteps::open_common_constants},
        {RunStage::fighters, &RunSteps::init_color_state},
        {RunStage::fighters, &RunSteps::write_patched_executable},
        {RunStage::fighters, &RunSteps::expand_executable},
        {RunStage::fighters, &RunSteps::write_title_and_banner},
        {RunStage::fighters, &RunSteps::install_replacements},
        // Colours come from a freshly seeded generator, whatever was drawn before.
        {RunStage::colours, &RunSteps::seed_generator},
        {RunStage::colours, &RunSteps::recolor},
        {RunStage::music, &RunSteps::replace_music},
        {RunStage::commands, &RunSteps::apply_commands},
        {RunStage::commands, &RunSteps::inject_frame_speeds},
        {RunStage::commands, &RunSteps::write_fighter_data},
        {RunStage::commands, &RunSteps::install_fighter_archives},
        {RunStage::commands, &RunSteps::take_result_values},
        {RunStage::commands, &RunSteps::release_fighters},
        // The seed hash, and so the end of the log and the page's run header, wait for the image's
        // copy: the source's fingerprint is taken as its bytes pass into it.
        {RunStage::commands, &RunSteps::build_image},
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

// The last use of the fighters: the image holds every archive by now.
void RunSteps::take_result_values() {
    if (plan_.request.log || plan_.request.report)
        record_.result_values = take_fighter_values(model_.fighters, Ratings::stored, stop());
}

void RunSteps::seed_generator() { model_.random.seed(plan_.request.seed); }

StopCheck RunSteps::stop() const {
    return [this] { progress_.stop_if_asked(); };
}

void RunSteps::open_source() {
    model_.disc = open_clean_source(plan_.request.source, messages_, plan_.request.typed_from);
    // The plan laid the Gecko codes out for the supported executable's size.
    if (model_.disc->dol_size() != kSupportedExecutableSize)
        check_gecko_commands(plan_.commands.list(), model_.disc->dol_size());
    // The source check admits this one release and no other.
    record_.game_id = kGameId;
    record_.revision = kRevision;
}

// The description may be missing or wrong: an executable that is the source's own decides.
// Read once, so the executable checked is the one installed.
void RunSteps::check_installed_kit() {
    patched_dol_ = model_.disc->read_patched_dol(require(kPatchedDol));
    const GameKit kit = installed_kit(plan_.kit, patched_dol_, model_.disc->get_dol());
    check_kit_abilities(kit, plan_.commands.list());
    if (plan_.request.report) {
        for (const KitAbility ability : kit.lacking) record_.kit_lacking.push_back(kit.lacking_text(ability));
    }
}

// Last of the opening steps: everything the opened image can refuse is refused before the
// output file exists.
void RunSteps::open_output() {
    output_->open_partials();
    if (!plan_.request.image_sink) output_->open_image(plan_.request.copy_method);
}

// The colour targets are checked against the files as the colour step will see them: the
// replacement files for the names that are replaced before it, the source's files otherwise.
// A replacement read here is the one installed later, so it is read once. A target that a
// replacement cannot hold may be that kit file's fault as well as the catalogue's: the message
// names both.
void RunSteps::check_color_catalogue() {
    for (const Replacement& replacement : kReplacements) require(replacement.with);
    const std::filesystem::path path = require(kColorCatalogue);
    const Bytes catalogue = read_whole_file(path, kMaxColorCatalogueSize);
    record_.add_read(kColorCatalogue.path, catalogue);
    color_catalogue_ = read_color_catalogue(catalogue, path);
    const DataFile* looked_at = nullptr;  // the kit file of the last lookup, if it was one
    const auto lookup = [&](std::string_view name) -> SharedBytes {
        looked_at = nullptr;
        MeleeFile* file = model_.disc->fst().find_file(name);
        if (!file) return nullptr;
        if (model_.disc->fst().find_file(kBannerFile) == file) {
            looked_at = &kReferenceBanner;
            return run_banner();
        }
        for (std::size_t i = 0; i < std::size(kReplacements); ++i) {
            if (model_.disc->fst().find_file(kReplacements[i].image_file) != file) continue;
            SharedBytes& data = replacement_data_[i];
            if (!data) data = std::make_shared<Bytes>(read_whole_file(require(kReplacements[i].with)));
            looked_at = &kReplacements[i].with;
            return data;
        }
        return model_.disc->file_data(*file);
    };
    try {
        pebble::check_color_catalogue(color_catalogue_, path.string(), lookup);
    } catch (const Error& error) {
        if (!looked_at) throw;
        throw Error(error.kind(), {SubjectKind::file, std::string(looked_at->path)},
                    std::string(error.what()) + "; that file is the kit file " + std::string(looked_at->path) + " (" +
                        std::string(looked_at->purpose) + ")");
    }
}

void RunSteps::load_fighters() {
    model_.fighters = pebble::load_fighters(*model_.disc, model_.events, messages_);
    // The source's ratings are computed here for the page only: the run stores none until its
    // commands start. The page compares them with the result's and shows only the result's tags.
    if (plan_.request.report)
        record_.source_values = fighter_values(model_.fighters, Ratings::computed, Tags::left_out, stop());
}

void RunSteps::init_color_state() {
    colors_ = ColorState{};
    colors_.wildness = model_.random.integer_inclusive(0, 100);
}

void RunSteps::open_common_constants() {
    // The lookup also takes a longer name that contains "PlCo.dat": messages say which it took.
    MeleeFile& file = model_.disc->required_file(PlCo::kFileName);
    const std::string named = file.name == PlCo::kFileName
                                  ? file.name
                                  : file.name + " (the file found for " + std::string(PlCo::kFileName) + ")";
    model_.common = std::make_unique<PlCo>(model_.disc->file_data(file), named);
    if (plan_.request.report) record_.constants_before = constant_values(*model_.common);
}

void RunSteps::write_patched_executable() {
    record_.add_read(kPatchedDol.path, patched_dol_);
    model_.disc->write_dol(std::move(patched_dol_));
}

void RunSteps::expand_executable() { expand_dol(*model_.disc); }

void RunSteps::write_title_and_banner() {
    set_game_name(*model_.disc, kGameTitle);
    SharedBytes banner = run_banner();
    record_.files_read.push_back({std::string(kReferenceBanner.path), banner_reference_digest_});
    model_.disc->replace_file_data(kBannerFile, std::move(banner));
}

// Made once and in memory: a banner file beside the program would be shared by every run started
// there, and the program folder may not be writable. The colour check sees the same bytes the
// image gets.
SharedBytes RunSteps::run_banner() {
    if (!banner_) {
        const Bytes reference = read_whole_file(require(kReferenceBanner));
        banner_reference_digest_ = sha256_hex(reference);
        banner_ = with_context(std::string(kReferenceBanner.path),
                               [&] { return std::make_shared<Bytes>(make_banner(reference, plan_.request.seed)); });
    }
    return banner_;
}

void RunSteps::install_replacements() {
    for (std::size_t i = 0; i < std::size(kReplacements); ++i) {
        const std::string role(kReplacements[i].with.path);
        if (replacement_data_[i]) {
            record_.add_read(role, *replacement_data_[i]);
            model_.disc->replace_file_data(kReplacements[i].image_file, std::move(replacement_data_[i]));
        } else if (const auto placed =
                       model_.disc->replace_file(kReplacements[i].image_file, require(kReplacements[i].with))) {
            record_.add_read(role, *placed);
        }
    }
}

void RunSteps::recolor() {
    if (plan_.request.report) record_.textures_before = texture_texels(color_catalogue_, *model_.disc);
    color_mod(color_catalogue_, *model_.disc, {colors_, model_.random});
    if (plan_.request.report) record_.textures_after = texture_texels(color_catalogue_, *model_.disc);
}

void RunSteps::replace_music() {
    std::vector<std::string> used_songs;
    MusicReplacer music(*model_.disc, model_.random, messages_, used_songs, !plan_.request.quiet);
    music.custom_music();
    record_.songs = music.placements();
    std::error_code ignored;
    record_.music_folder = std::filesystem::is_directory(kMusicFolder, ignored);
}

void RunSteps::apply_commands() {
    CommandTargets targets{model_.fighters,   *model_.common, model_.random,        messages_,           model_.events,
                           model_.disc.get(), &free_space_,   &record_.gecko_codes, plan_.request.strict};
    pebble::apply_commands(plan_.commands, targets, [&](std::size_t done) {
        progress_.step(RunStage::commands, done, plan_.commands.list().commands.size());
    });
}

void RunSteps::inject_frame_speeds() { inject_frame_speed_events(model_.fighters); }

void RunSteps::write_fighter_data() { pebble::write_fighter_data(model_.fighters); }

// After the write-back: the image takes each archive with its records written into it.
void RunSteps::install_fighter_archives() { pebble::install_fighter_archives(model_.fighters, *model_.disc); }

// Rendered beside the image's copy, and done before it ends, so that the fighters' values are let
// go of early in it, the run's largest use of memory. `stop` ends the work when the run is asked to
// stop or the copy has failed.
void RunSteps::begin_reports(const StopCheck& stop) {
    if (plan_.request.log) {
        log_ = std::make_unique<LogFile>(output_path(), output_->partials());
        log_->write_fighters(record_.result_values, stop);
    }
    if (plan_.request.report) {
        page_ = std::make_unique<SpoilerPageFile>(output_path(), record_.take_page(plan_, *model_.common, stop),
                                                  output_->partials(), stop);
    }
    record_.result_values = std::vector<FighterValues>();
}

// The image holds every archive now, and the log and the page have their values: what is left of
// the fighters and their records would only weigh on the reports and the image's copy.
void RunSteps::release_fighters() {
    model_.fighters = std::vector<Fighter>();
    model_.events = EventRegistry();
}

void RunSteps::finish_reports() {
    if (log_) output_->add_log(log_->finish(seed_hash_, record_.log_run(plan_)));
    if (page_) output_->add_page(page_->finish(seed_hash_));
    log_.reset();
    page_.reset();
}

// The reports' first parts are rendered on a task of their own while the image is copied. Neither
// side touches the other's state meanwhile: the reports read the run's record and the common
// constants, which no step changes after the commands, and write their own files in the partial
// folder; the copy reads the layout and the source. A failure on either side ends the other at its
// next check. The reports' own failure wins over the copy's, as when they came before it, and a
// stop stays a stop.
void RunSteps::copy_beside_reports(SourceFingerprint& fingerprint) {
    std::atomic<bool> copy_failed = false;
    std::atomic<bool> reports_failed = false;
    std::optional<platform::BackgroundTask> reports;
    if (plan_.request.log || plan_.request.report) {
        reports.emplace([&] {
            try {
                begin_reports([&] {
                    progress_.stop_if_asked();
                    if (copy_failed) throw Cancelled();
                });
            } catch (...) {
                reports_failed = true;
                throw;
            }
        });
    }
    std::exception_ptr copy_failure;
    try {
        write_image(fingerprint, [&] {
            if (reports_failed) throw Cancelled();
        });
    } catch (...) {
        copy_failure = std::current_exception();
        copy_failed = true;
    }
    try {
        if (reports) reports->join();
    } catch (const Cancelled&) {
        if (!copy_failure) throw;  // else the copy's failure ended them
    }
    if (copy_failure) std::rethrow_exception(copy_failure);
}

void RunSteps::write_image(SourceFingerprint& fingerprint, const StopCheck& stop) {
    if (plan_.request.image_sink) {
        // Nothing passes through memory here: the fingerprint reads the whole source itself, unless
        // the front end took it ahead.
        send_pieces(model_.disc->layout(), model_.disc->source(), *plan_.request.image_sink);
        return;
    }
    output_->image().write(
        model_.disc->layout(), model_.disc->source(),
        [&](std::uint64_t done, std::uint64_t total) {
            progress_.step(RunStage::writing, done, total);
            stop();
        },
        &fingerprint);
}

void RunSteps::build_image() {
    if (plan_.request.build_code.empty()) {
        // Read once: both movies share the one buffer.
        const SharedBytes blank = std::make_shared<Bytes>(read_whole_file(require(kBlankMovie)));
        record_.add_read(kBlankMovie.path, *blank);
        for (const std::string_view movie : kBlankedMovies) model_.disc->replace_file_data(movie, blank);
    }
    model_.disc->build_iso();
    if (const auto warning = disc_capacity_warning(model_.disc->layout().length())) {
        warnings_.push_back(*warning);
        messages_(*warning);
    }
    // A disc without room for the image refuses before the log and the page take any of it.
    if (!plan_.request.image_sink) output_->image().reserve(model_.disc->layout().length());
    progress_.step(RunStage::writing, 0.0);
    SourceFingerprint fingerprint(model_.disc->source());
    copy_beside_reports(fingerprint);
    // A fingerprint taken ahead stands only where no byte of the source passed the run.
    const std::string& ahead = plan_.request.source_fingerprint;
    const bool taken_ahead = plan_.request.image_sink && !ahead.empty();
    seed_hash_ =
        pebble::seed_hash(PEBBLE_VERSION, record_.seed_hash_inputs(taken_ahead ? ahead : fingerprint.finish(), plan_));
    finish_reports();
    // The patch is made from the finished image before it takes its place, so a failed patch
    // leaves an earlier output where it was. A run stopped after the patch still leaves nothing.
    if (!plan_.request.build_code.empty()) {
        progress_.step(RunStage::patch, 0.0);
        output_->add_patch(plan_.patch, [&](const std::filesystem::path& image) {
            return make_xdelta(plan_.request.build_code, image, plan_.request.build_folder,
                               [&](double read) { progress_.step(RunStage::patch, read); });
        });
        progress_.step(RunStage::patch, 1.0);
    }
    if (const std::optional<std::string> note = output_->commit()) messages_(*note);
    output_.reset();
}

void RunSteps::begin_output() {
    const std::string output = output_path().string();
    const auto waiting = [&] { messages_("waiting for another run writing " + output); };
    output_ =
        std::make_unique<OutputTransaction>(output_path(), plan_.request.log, plan_.request.report,
                                            plan_.request.wait ? std::function<void()>(waiting) : nullptr, stop());
}

std::vector<WrittenOutput> RunSteps::written_files() const {
    std::vector<WrittenOutput> files;
    const auto add = [&](const char* what, const std::filesystem::path& path) {
        std::error_code missing;  // removed since: not listed
        const std::uintmax_t size = std::filesystem::file_size(path, missing);
        if (!missing) files.push_back({what, path, size});
    };
    add("the image", output_path());
    if (plan_.request.log) add("the log", log_path(output_path()));
    if (plan_.request.report) add("the spoiler page", spoiler_page_path(output_path()));
    if (!plan_.request.build_code.empty()) add("the patch", patch_file());
    return files;
}

GenerationRun::GenerationRun(RunPlan plan, MessageSink messages, RunProgress progress)
    : steps_(std::make_unique<RunSteps>(std::move(plan), std::move(messages), std::move(progress))) {}

GenerationRun::~GenerationRun() = default;

void GenerationRun::run() { steps_->run(); }

const std::filesystem::path& GenerationRun::output_path() const { return steps_->output_path(); }

std::vector<WrittenOutput> GenerationRun::written_files() const { return steps_->written_files(); }

const std::filesystem::path& GenerationRun::patch_file() const { return steps_->patch_file(); }

const std::string& GenerationRun::seed_hash() const { return steps_->seed_hash(); }

const GameShare& GenerationRun::share() const { return steps_->share(); }

const std::vector<std::string>& GenerationRun::warnings() const { return steps_->warnings(); }

}  // namespace pebble
