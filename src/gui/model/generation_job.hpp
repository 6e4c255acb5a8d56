#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "run/generation_run.hpp"
#include "util/error.hpp"

namespace pebble::gui {

// One generation run, or the making of the game kit, on its own thread. The window polls
// `finished` and `progress` and never waits; the work's soft-failure lines go to standard output
// as on the command line and are kept for the window (`messages`).
class GenerationJob {
public:
    // What a finished job leaves for the window.
    struct Outcome {
        std::optional<Refusal> failure;
        std::vector<std::string> warnings;
        std::string seed_hash;               // a generation's; empty for the kit
        std::vector<std::string> messages;   // every line the work printed, in order
        std::vector<WrittenOutput> written;  // a generation's files, as GenerationRun lists them
        GameShare share;                     // what a generation's player passes on
    };
    // The work itself: reports through the progress it is given and returns what the window shows
    // once it has succeeded.
    using Work = std::function<Outcome(const MessageSink&, const RunProgress&)>;

    // Plans the run on its thread with the game kit beside the program, then runs it.
    explicit GenerationJob(GenerationRequest request);
    // Makes the game kit's missing files from the image at `source`.
    static std::unique_ptr<GenerationJob> making_kit(std::filesystem::path source);
    GenerationJob(const GenerationJob&) = delete;
    GenerationJob& operator=(const GenerationJob&) = delete;
    // A job dropped while it runs (the window closes) stops its run rather than waiting for it.
    ~GenerationJob() { cancel(); }

    bool finished() const;
    // After `finished`: the refusal that ended the run (its kind, subject and message), or nothing
    // when it succeeded.
    std::optional<Refusal> failure();
    // After `finished`: the run's warnings for the result screen (GenerationRun::warnings), or what
    // making the kit wrote and what the kit lacks.
    std::vector<std::string> warnings();
    // After `finished`: the seed hash of a run that succeeded.
    std::string seed_hash();
    // After `finished`: the files a generation that succeeded wrote; none for the kit.
    std::vector<WrittenOutput> written_files();
    // After `finished`: what to share to repeat the game of a generation that succeeded.
    GameShare share();
    // After `finished`: every line the work printed, also when it failed.
    std::vector<std::string> messages();
    // Asks the run to stop at its next step or piece; it then ends as cancelled, leaving nothing.
    void cancel();
    // After `finished`: whether the run ended because it was asked to stop.
    bool cancelled() const;
    // The latest report from the run.
    ProgressReport progress() const;

    // What the run's thread writes and the window reads; shared so it outlives either side.
    struct Shared {
        std::atomic<RunStage> stage{RunStage::opening};
        std::atomic<double> fraction{0.0};
        std::atomic<bool> cancel{false};
        std::atomic<bool> cancelled{false};
    };

private:
    explicit GenerationJob(Work work);
    const Outcome& outcome();

    std::shared_ptr<Shared> shared_;
    std::future<Outcome> outcome_;
    std::optional<Outcome> taken_;
};

}  // namespace pebble::gui
