/*
 * Turns progress reports into one terminal line that is rewritten in place. show() builds the
 * whole text and compares it with the last one drawn; that stored text also marks that a line is
 * on screen. clear() erases the line and empties the text, so a second clear() writes nothing.
 */
#include "progress_line.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarWidth = 30;
constexpr double kEstimateAfterSeconds = 1.0;  // earlier estimates jump about too much

// Minutes round to the nearest: 89 s gives 1 min, 90 s gives 2. Under half a second still reads 1
// s.
std::string time_left(double seconds) {
    const long rounded = std::lround(seconds);
    if (rounded < 60) return "about " + std::to_string(std::max(rounded, 1L)) + " s left";
    return "about " + std::to_string((rounded + 30) / 60) + " min left";
}

}  // namespace

void ProgressLine::show(const pebble::ProgressReport& report) {
    const Clock::time_point now = Clock::now();
    if (shown_.empty() || report.stage != stage_) {
        stage_ = report.stage;
        stage_start_ = now;
    }
    const double fraction = std::clamp(report.fraction, 0.0, 1.0);
    // Truncated, so 0.99 fills 29 of the 30 cells.
    const int filled = static_cast<int>(fraction * kBarWidth);
    std::string line = std::string(pebble::stage_name(report.stage));
    line.resize(std::max<std::size_t>(line.size(), 22), ' ');
    line += " [" + std::string(filled, '#') + std::string(kBarWidth - filled, ' ') + "] ";
    line += std::to_string(static_cast<int>(fraction * 100)) + "%";
    const double elapsed = std::chrono::duration<double>(now - stage_start_).count();
    if (fraction > 0 && fraction < 1 && elapsed >= kEstimateAfterSeconds) {
        // Assumes a steady pace: 10 s elapsed at 0.25 gives 10 * 0.75 / 0.25 = 30 s.
        line += "  " + time_left(elapsed * (1 - fraction) / fraction);
    }
    if (line == shown_) return;
    // Carriage return, the line, then erase whatever a longer earlier line left on the right.
    out_ << '\r' << line << "\x1b[K" << std::flush;
    shown_ = std::move(line);
}

void ProgressLine::clear() {
    if (shown_.empty()) return;
    out_ << "\r\x1b[K" << std::flush;
    shown_.clear();
}
