#pragma once

#include <chrono>
#include <ostream>
#include <string>

#include "run/run_progress.hpp"

// One line on a terminal, drawn again in place: the stage, a bar, the percentage and, once the
// stage has run a while, an estimate of its time left. It is drawn only when what it shows
// changes, so a run of many pieces writes a few hundred short lines at most. It keeps inside
// the terminal's width (the bar shrinks, then the estimate goes, then the text is cut), so the
// terminal never wraps it onto a new line.
class ProgressLine {
public:
    explicit ProgressLine(std::ostream& out) : out_(out) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void show(const pebble::ProgressReport& report);
    // Blanks the line, so what follows starts at its left edge.
    void clear();
    // The terminal's width in columns; 0 (the start) when it is unknown, which leaves the line whole.
    void set_columns(int columns) { columns_ = columns; }

private:
    using Clock = std::chrono::steady_clock;

    std::string fitted(const pebble::ProgressReport& report, double fraction, const std::string& time_left) const;

    std::ostream& out_;
    pebble::RunStage stage_ = pebble::RunStage::opening;
    Clock::time_point stage_start_{};
    std::string shown_;
    int columns_ = 0;
};

// The width of the terminal on `descriptor`, or 0 when it is not a terminal or does not say.
int terminal_columns(int descriptor);
