/*
 * Passes a run's steps to the front end's sink and turns its stop flag into a Cancelled exception;
 * with neither set, a step does nothing.
 */
#include "run/run_progress.hpp"

#include <array>

namespace pebble {
namespace {

// Indexed by the RunStage value, so the order must match the enum's.
constexpr std::array<std::string_view, 8> kStageNames{"opening the image", "reading the fighters", "recolouring",
                                                      "placing the music", "running the commands", "writing the image",
                                                      "making the patch",  "writing the game kit"};

}  // namespace

std::string_view stage_name(RunStage stage) { return kStageNames.at(static_cast<std::size_t>(stage)); }

void RunProgress::step(RunStage stage, double fraction) const {
    if (sink_) sink_({stage, fraction});
    stop_if_asked();
}

void RunProgress::stop_if_asked() const {
    if (cancel_ && cancel_->load()) throw Cancelled();
}

void RunProgress::step(RunStage stage, std::uint64_t done, std::uint64_t total) const {
    // An empty stage counts as finished, which keeps 0/0 from reaching the sink.
    step(stage, total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total));
}

}  // namespace pebble
