#include "run/generation_run.hpp"

#include "disc/banner.hpp"
#include "disc/delta_patch.hpp"
#include "disc/source_check.hpp"
#include "engine/application.hpp"
#include "engine/parser.hpp"
#include "report/generation_log.hpp"
#include "run/data_files.hpp"
#include "util/error.hpp"

namespace pebble {

GenerationRun::GenerationRun(GenerationRequest request, MessageSink messages)
    : request_(std::move(request)), messages_(std::move(messages)) {}

std::filesystem::path GenerationRun::output_path() const {
    return request_.build_code.empty() ? request_.output : std::filesystem::path(kBuildOutput);
}

// The order of these steps is the order of the run's random draws: the same seed and commands
// give the same image only while it holds.
void GenerationRun::run() {
    seed_generator();
    if (!request_.build_code.empty()) check_delta_ready(request_.build_code);
    // Reading the commands draws nothing, so it comes first: commands that cannot be read or
    // run are refused before the output file exists.
    parse_commands();
    open_image();
    load_fighters();
    open_common_constants();
    init_color_state();
    write_patched_executable();
    expand_executable();
    write_title_and_banner();
    install_replacements();
    recolor();
    replace_music();
    apply_commands();
    inject_frame_speeds();
    write_fighter_data();
    if (request_.log) write_log();
    build_image();
}

void GenerationRun::seed_generator() { random_.seed(request_.seed); }

void GenerationRun::open_image() {
    disc_ = open_clean_source(request_.source, messages_);
    output_ = std::make_unique<OutputFile>(output_path(), disc_->source());
}

void GenerationRun::load_fighters() { fighters_ = pebble::load_fighters(*disc_, events_, messages_); }

void GenerationRun::init_color_state() {
    colors_ = ColorState{};
    colors_.global_fun_value = random_.integer_inclusive(0, 100);
}

void GenerationRun::open_common_constants() {
    common_ = std::make_unique<PlCo>(disc_->required_file_data(PlCo::FILE_NAME));
}

void GenerationRun::parse_commands() {
    flags_ = parse_flags(request_.commands);
    check_commands(flags_);
}

void GenerationRun::write_patched_executable() { disc_->patch_dol(require(kPatchedDol)); }

void GenerationRun::expand_executable() {}

void GenerationRun::write_title_and_banner() {
    set_game_name(*disc_, kGameTitle);
    set_name(request_.seed, require(kReferenceBanner), kWrittenBanner);
    disc_->replace_file("opening.bnr", kWrittenBanner);
}

void GenerationRun::install_replacements() {
    for (const Replacement& replacement : kReplacements) {
        disc_->replace_file(replacement.image_file, require(replacement.with));
    }
}

// Colours come from a freshly seeded generator, whatever was drawn before.
void GenerationRun::recolor() { random_.seed(request_.seed); }

void GenerationRun::replace_music() {}

void GenerationRun::apply_commands() {
    CommandTargets targets{fighters_, *common_, random_, messages_};
    activate_flags(flags_, targets);
}

void GenerationRun::inject_frame_speeds() {}

void GenerationRun::write_fighter_data() { pebble::write_fighter_data(fighters_); }

void GenerationRun::write_log() { log_.emplace(make_log(output_path(), request_.seed, fighters_)); }

void GenerationRun::build_image() {
    if (request_.build_code.empty()) {
        const std::filesystem::path blank = require(kBlankMovie);
        for (const std::string_view movie : kBlankedMovies) disc_->replace_file(movie, blank);
    }
    disc_->build_iso();
    output_->commit(disc_->layout(), disc_->source());
    if (log_) log_->commit();
    if (!request_.build_code.empty()) make_xdelta(request_.build_code);
}

void generate_seed(const GenerationRequest& request, MessageSink messages) {
    GenerationRun(request, std::move(messages)).run();
}

}  // namespace pebble
