#include "run/run_plan.hpp"

#include "disc/delta_patch.hpp"
#include "engine/command_vetting.hpp"
#include "engine/gecko_commands.hpp"
#include "engine/value_check.hpp"
#include "flagset/flagset_commands.hpp"
#include "gecko/gecko_layout.hpp"
#include "music/music_targets.hpp"
#include "music/song_folder.hpp"
#include "run/earlier_output_set.hpp"
#include "run/game_kit.hpp"
#include "run/run_paths.hpp"
#include "util/input_warning.hpp"
#include "util/output_lock.hpp"

namespace pebble {
namespace {

// Every file the run writes against every file it reads, before anything is written.
void check_paths(const RunPlan& plan) {
    const GenerationRequest& request = plan.request;
    std::vector<ReadPath> reads{{request.source, "the source image"}};
    // Every file beside the program (the kit, the catalogues, the options), links followed.
    for (const char* folder : {"Data", "Textures"}) add_folder_reads(reads, folder, "the data file", plan.output);
    add_folder_reads(reads, kMusicFolder, "the song", plan.output);
    if (!request.flagset_file.empty()) {
        reads.push_back({request.flagset_file, "the flagset file " + request.flagset_file.string()});
    }
    const bool build_mode = !request.build_code.empty();
    if (build_mode) {
        if (const std::optional<std::filesystem::path> tool = delta_tool()) {
            reads.push_back({*tool, "the delta tool " + tool->string()});
        }
    }
    std::vector<WritePath> writes{{plan.output, "the output image", !build_mode},
                                  {lock_path(plan.output), "the lock file", !build_mode}};
    for (WritePath& write : output_set_writes(plan.output, request.log, request.report, !build_mode)) {
        writes.push_back(std::move(write));
    }
    if (build_mode) {
        reads.push_back({kCleanImage, "the clean image " + std::string(kCleanImage)});
        writes.push_back({plan.patch, "the patch", false, true});
    }
    check_run_paths(reads, writes);
}

// Reading the commands draws nothing, so it comes before the output file exists: commands that
// cannot be read or run are refused first. What the description says is refused here; the
// executable may refuse more once the image is open.
AcceptedCommands vetted_commands(const GenerationRequest& request, const GameKit& kit, const MessageSink& messages) {
    AcceptedCommands accepted =
        vet_commands(request.commands, kit, input_warning_lines(messages, request.strict)).accepted();
    for (const Command& command : accepted.list().commands) {
        if (command.from_item) continue;
        for (const std::string& warning : number_warnings(command)) warn_input(messages, request.strict, warning);
    }
    return accepted;
}

// The catalogues only name what to share: a run without them still makes its image, and says why
// it has no flagset. The page's copyable flagset is asked for, so a seed that cannot be one is
// refused before anything is written.
GameShare find_share(const GenerationRequest& request) {
    if (request.report) {
        if (const auto refusal = flagset_seed_refusal(request.seed)) {
            throw Error(*refusal +
                        ", and the spoiler page shows the flagset that repeats the game; choose a seed "
                        "without '/'");
        }
    }
    GameShare share;
    try {
        share = share_game(request.seed, request.commands, FlagCatalogues::read(), request.flagset);
    } catch (const Error& error) {
        share = share_game(request.seed, request.commands, {});  // for the commands to share
        share.flagset.reset();                                   // --flagset reads the catalogues too
        share.no_flagset = "the flag catalogues cannot be read: " + std::string(error.what());
    }
    if (!request.build_code.empty()) {
        share.flagset.reset();
        share.no_flagset = "a build-code image keeps the intro movies, which a flagset run blanks";
        share.commands += " with the build code " + request.build_code;
    }
    return share;
}

}  // namespace

RunPlan plan_run(const GenerationRequest& request, const GameKit& kit, const MessageSink& messages) {
    RunPlan plan{request, request.output, {}, kit, {}, {}};
    if (!request.build_code.empty()) {
        plan.output = request.build_folder / kBuildOutput;
        plan.patch = patch_path(request.build_code, request.build_folder);
        check_delta_ready(request.build_code);
    }
    check_paths(plan);
    clear_kit_leftovers();
    require_kit_files();
    plan.commands = vetted_commands(request, kit, messages);
    // The Gecko codes as they will lie in the supported image's executable; an image whose
    // executable region differs is laid out again once it is open.
    check_gecko_commands(plan.commands.list(), kSupportedExecutableSize);
    plan.share = find_share(request);
    check_music_folder();
    return plan;
}

CommandsVerdict vet_command_string(std::string_view commands, const GameKit& kit) {
    const VettedCommands vetted = vet_commands(commands, kit);
    CommandsVerdict verdict;
    if (const std::optional<Error> refusal = vetted.refusal()) verdict.refusal = refusal->refusal();
    if (const std::optional<Error> refusal = vetted.kit_refusal()) verdict.kit_refusal = refusal->refusal();
    verdict.commands = vetted.list.commands.size();
    return verdict;
}

}  // namespace pebble
