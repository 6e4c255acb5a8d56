#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "run/generation_request.hpp"
#include "run/run_plan.hpp"
#include "run/run_progress.hpp"
#include "util/message_sink.hpp"

namespace pebble {

class RunSteps;

// One generation run: owns everything it reads or changes, from the random generator to the
// opened image, and drops it all at its end. A second run builds everything afresh, so the same
// plan always gives the same bytes. Paths are relative to the working directory.
class GenerationRun {
public:
    // `progress` takes the run's reports and may ask it to stop (Cancelled, nothing left behind).
    GenerationRun(RunPlan plan, MessageSink messages, RunProgress progress = {});
    ~GenerationRun();
    GenerationRun(const GenerationRun&) = delete;
    GenerationRun& operator=(const GenerationRun&) = delete;

    // Runs every step in order; throws Error on a hard failure, leaving no output behind.
    void run();

    // Where the image goes ("output.iso" in build-code mode).
    const std::filesystem::path& output_path() const;
    // After run(): the image, then the log, the spoiler page and the patch when the run made
    // them, each with its size as it now stands.
    std::vector<WrittenOutput> written_files() const;
    // The patch a build-code run writes (it turns the clean image kCleanImage into the output);
    // empty in any other run.
    const std::filesystem::path& patch_file() const;
    // The code players compare to know they made the same image; set once the run has read
    // every file that decides it (before the log is written).
    const std::string& seed_hash() const;
    // What a player passes on to repeat the game (a flagset, or why there is none).
    const GameShare& share() const;
    // Lines the player should see beside the result, not only in a terminal (they are printed as
    // well): an image too large for a disc.
    const std::vector<std::string>& warnings() const;

private:
    std::unique_ptr<RunSteps> steps_;
};

}  // namespace pebble
