#pragma once

#include <future>
#include <optional>
#include <string>

#include "run/generation_run.hpp"

namespace pebble::gui {

// One generation run on its own thread. The window polls `finished` and never waits; the run's
// soft-failure lines go to standard output as on the command line.
class GenerationJob {
public:
    explicit GenerationJob(GenerationRequest request);
    GenerationJob(const GenerationJob&) = delete;
    GenerationJob& operator=(const GenerationJob&) = delete;

    bool finished() const;
    // After `finished`: the message of the error that ended the run, or nothing when it succeeded.
    std::optional<std::string> failure();

private:
    std::future<std::optional<std::string>> outcome_;
    std::optional<std::optional<std::string>> taken_;
};

}  // namespace pebble::gui
