#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "util/error.hpp"

namespace pebble {

// The stages a run reports, in the order it passes them; making the game kit reports `opening`
// and then its own stage.
enum class RunStage { opening, fighters, colours, music, commands, writing, patch, kit };

// How the stage reads on a progress line ("writing the image").
std::string_view stage_name(RunStage stage);

// One report: the stage the run is in and how much of it is done, from 0 to 1.
struct ProgressReport {
    RunStage stage;
    double fraction;
};

// Where a run's reports go; called from the run's own thread, once per step or piece.
using ProgressSink = std::function<void(const ProgressReport&)>;

// The error a run ends with when it was asked to stop; it leaves nothing behind, as any error does.
class Cancelled : public Error {
public:
    Cancelled() : Error(RefusalKind::cancelled, {}, "cancelled") {}
};

// What a front end hands a run besides the request: where reports go, and the flag that asks the
// run to stop (set from another thread or a signal handler; the run only reads it).
class RunProgress {
public:
    RunProgress() = default;
    RunProgress(ProgressSink sink, const std::atomic<bool>* cancel) : sink_(std::move(sink)), cancel_(cancel) {}

    // Reports the stage and fraction, then throws Cancelled when the run was asked to stop.
    void step(RunStage stage, double fraction) const;
    // For a stage done in pieces: reports done/total of it.
    void step(RunStage stage, std::uint64_t done, std::uint64_t total) const;
    // Throws Cancelled when the run was asked to stop; for waits that have nothing to report.
    void stop_if_asked() const;

private:
    ProgressSink sink_;
    const std::atomic<bool>* cancel_ = nullptr;
};

}  // namespace pebble
