/*
 * Runs a generation or the making of a kit on its own thread while the caller polls it. Progress
 * and the cancel request cross threads through the Shared block, which both sides own; everything
 * else arrives in the Outcome once the work ends. Exceptions derived from std::exception become
 * the outcome's failure.
 */
#include "model/generation_job.hpp"

#include <chrono>
#include <exception>
#include <iostream>

#include "run/game_kit.hpp"
#include "run/make_kit.hpp"

namespace pebble::gui {

namespace {

GenerationJob::Outcome run_to_outcome(const GenerationJob::Work& work, std::shared_ptr<GenerationJob::Shared> shared) {
    const ProgressSink sink = [shared](const ProgressReport& report) {
        shared->stage.store(report.stage);
        shared->fraction.store(report.fraction);
    };
    std::vector<std::string> messages;
    const MessageSink print_and_keep = [&messages](const std::string& line) {
        std::cout << line << '\n';
        messages.push_back(line);
    };
    GenerationJob::Outcome outcome;
    try {
        outcome = work(print_and_keep, RunProgress(sink, &shared->cancel));
    } catch (const Error& error) {
        // Set before the outcome is ready, so once finished() is true cancelled() tells a stopped
        // run from a failed one.
        shared->cancelled.store(error.kind() == RefusalKind::cancelled);
        outcome.failure = error.refusal();
    } catch (const std::exception& error) {
        outcome.failure = Refusal{RefusalKind::failure, {}, error.what()};
    }
    // Done after the catch blocks, so a failed run keeps the lines it printed before failing.
    outcome.messages = std::move(messages);
    return outcome;
}

}  // namespace

// std::async with this policy makes the future's destructor wait, so destroying an unfinished job
// blocks until its work ends.
GenerationJob::GenerationJob(Work work)
    : shared_(std::make_shared<Shared>()),
      outcome_(std::async(std::launch::async, run_to_outcome, std::move(work), shared_)) {}

GenerationJob::GenerationJob(GenerationRequest request)
    : GenerationJob([request = std::move(request)](const MessageSink& messages, const RunProgress& progress) {
          GenerationRun run(plan_run(request, read_game_kit(), messages), messages, progress);
          run.run();
          return Outcome{std::nullopt, run.warnings(), run.seed_hash(), {}, run.written_files(), run.share()};
      }) {}

std::unique_ptr<GenerationJob> GenerationJob::making_kit(std::filesystem::path source) {
    return std::unique_ptr<GenerationJob>(
        new GenerationJob([source = std::move(source)](const MessageSink& messages, const RunProgress& progress) {
            // The kit's lines travel in the warnings slot, so callers read them through
            // warnings().
            return Outcome{std::nullopt, made_kit_lines(make_game_kit(source, messages, progress)), {}, {}, {}, {}};
        }));
}

bool GenerationJob::finished() const {
    // taken_ is tested first because a future must not be waited on after get().
    return taken_ || outcome_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Blocks until the work ends. get() works only once, so the result is kept for later calls.
const GenerationJob::Outcome& GenerationJob::outcome() {
    if (!taken_) taken_ = outcome_.get();
    return *taken_;
}

std::optional<Refusal> GenerationJob::failure() { return outcome().failure; }

std::vector<std::string> GenerationJob::warnings() { return outcome().warnings; }

std::string GenerationJob::seed_hash() { return outcome().seed_hash; }

std::vector<std::string> GenerationJob::messages() { return outcome().messages; }

std::vector<WrittenOutput> GenerationJob::written_files() { return outcome().written; }

GameShare GenerationJob::share() { return outcome().share; }

// Only raises the flag that the work was given through RunProgress; does not wait for it to stop.
void GenerationJob::cancel() { shared_->cancel.store(true); }

bool GenerationJob::cancelled() const { return shared_->cancelled.load(); }

ProgressReport GenerationJob::progress() const { return {shared_->stage.load(), shared_->fraction.load()}; }

}  // namespace pebble::gui
