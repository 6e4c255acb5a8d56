#include "model/generation_job.hpp"

#include <chrono>
#include <exception>
#include <iostream>

namespace pebble::gui {

namespace {

GenerationJob::Outcome run_to_outcome(const GenerationRequest& request, std::shared_ptr<GenerationJob::Shared> shared) {
    const ProgressSink sink = [shared](const ProgressReport& report) {
        shared->stage.store(report.stage);
        shared->fraction.store(report.fraction);
    };
    try {
        GenerationRun run(request, [](const std::string& line) { std::cout << line << '\n'; },
                          RunProgress(sink, &shared->cancel));
        run.run();
        return {std::nullopt, run.warnings()};
    } catch (const Cancelled& stopped) {
        shared->cancelled.store(true);
        return {std::string(stopped.what()), {}};
    } catch (const std::exception& error) {
        return {std::string(error.what()), {}};
    }
}

}  // namespace

GenerationJob::GenerationJob(GenerationRequest request)
    : shared_(std::make_shared<Shared>()),
      outcome_(std::async(std::launch::async, run_to_outcome, std::move(request), shared_)) {}

bool GenerationJob::finished() const {
    return taken_ || outcome_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const GenerationJob::Outcome& GenerationJob::outcome() {
    if (!taken_) taken_ = outcome_.get();
    return *taken_;
}

std::optional<std::string> GenerationJob::failure() { return outcome().failure; }

std::vector<std::string> GenerationJob::warnings() { return outcome().warnings; }

void GenerationJob::cancel() { shared_->cancel.store(true); }

bool GenerationJob::cancelled() const { return shared_->cancelled.load(); }

ProgressReport GenerationJob::progress() const { return {shared_->stage.load(), shared_->fraction.load()}; }

}  // namespace pebble::gui
