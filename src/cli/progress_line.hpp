#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "run/run_progress.hpp"

// One line on a terminal, drawn again in place: the stage, a bar, the percentage and, once the
// stage has run a while, an estimate of its time left. It is drawn only when what it shows
// changes, so a run of many pieces writes a few hundred short lines at most.
class ProgressLine {
public:
    explicit ProgressLine(std::ostream& out) : out_(out) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void show(const pebble::ProgressReport& report);
    // Blanks the line, so what follows starts at its left edge.
    void clear();

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& out_;
    pebble::RunStage stage_ = pebble::RunStage::opening;
    Clock::time_point stage_start_{};
    std::string shown_;
};
