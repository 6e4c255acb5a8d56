#include "model/generation_job.hpp"

#include <chrono>
#include <exception>
#include <iostream>

namespace pebble::gui {

namespace {

std::optional<std::string> run_to_outcome(const GenerationRequest& request) {
    try {
        generate_seed(request, [](const std::string& line) { std::cout << line << '\n'; });
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

}  // namespace

GenerationJob::GenerationJob(GenerationRequest request)
    : outcome_(std::async(std::launch::async, run_to_outcome, std::move(request))) {}

bool GenerationJob::finished() const {
    return taken_ || outcome_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::optional<std::string> GenerationJob::failure() {
    if (!taken_) taken_ = outcome_.get();
    return *taken_;
}

}  // namespace pebble::gui
