/*
 * Turns progress reports into one terminal line that is redrawn in place. show() works out the
 * fraction and the time left, fitted() lays the text out for the known width, and the result is
 * written only if it differs from shown_. An empty shown_ means nothing is on the line; clear()
 * returns to that state, so the next report is drawn even if its text is the same.
 */
#include "progress_line.hpp"

#include <sys/ioctl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarWidth = 30;
constexpr int kMinBarWidth = 10;
constexpr std::size_t kStageColumn = 22;       // the bars of all stages start in one column
constexpr double kEstimateAfterSeconds = 1.0;  // earlier estimates jump about too much

// Minutes round to the nearest: 89 s reads as 1 min, 90 s as 2. Below half a second it still says
// 1 s, not 0.
std::string time_left(double seconds) {
    const long rounded = std::lround(seconds);
    if (rounded < 60) return "about " + std::to_string(std::max(rounded, 1L)) + " s left";
    return "about " + std::to_string((rounded + 30) / 60) + " min left";
}

std::string drawn(const pebble::ProgressReport& report, double fraction, int bar_width, const std::string& estimate) {
    // Rounded down, as is the percentage, so the bar is full only at a fraction of 1. The fraction
    // must lie in 0 to 1, or a repeat count below would go negative; show() clamps it.
    const int filled = static_cast<int>(fraction * bar_width);
    std::string line = std::string(pebble::stage_name(report.stage));
    // The max keeps a stage name longer than the column from being cut.
    line.resize(std::max(line.size(), kStageColumn), ' ');
    line += " [" + std::string(filled, '#') + std::string(bar_width - filled, ' ') + "] ";
    line += std::to_string(static_cast<int>(fraction * 100)) + "%";
    if (!estimate.empty()) line += "  " + estimate;
    return line;
}

}  // namespace

std::string ProgressLine::fitted(const pebble::ProgressReport& report, double fraction,
                                 const std::string& estimate) const {
    std::string line = drawn(report, fraction, kBarWidth, estimate);
    if (columns_ <= 0) return line;
    // The last column stays free: a character there makes some terminals wrap at once.
    const std::size_t room = static_cast<std::size_t>(columns_ - 1);
    if (line.size() <= room) return line;
    // First with the estimate, then without. For a 22-column stage at 45% with "about 20 s left",
    // the text without a bar takes 46 columns: a 60-column terminal has room for 59, so the bar
    // gets 13. At 50 columns the estimate goes and the bar gets 20.
    for (const std::string& kept : {estimate, std::string()}) {
        const std::size_t without_bar = drawn(report, fraction, 0, kept).size();
        if (without_bar + kMinBarWidth <= room) {
            return drawn(report, fraction, std::min<int>(kBarWidth, static_cast<int>(room - without_bar)), kept);
        }
    }
    // Even the shortest bar is too wide here, so the resize only cuts and never pads.
    line = drawn(report, fraction, kMinBarWidth, "");
    line.resize(room);
    return line;
}

void ProgressLine::show(const pebble::ProgressReport& report) {
    const Clock::time_point now = Clock::now();
    if (shown_.empty() || report.stage != stage_) {
        stage_ = report.stage;
        stage_start_ = now;
    }
    const double fraction = std::clamp(report.fraction, 0.0, 1.0);
    const double elapsed = std::chrono::duration<double>(now - stage_start_).count();
    // Assumes the pace so far holds: 30 s at 0.25 gives 30 * 0.75 / 0.25 = 90 s. A fraction of 0
    // would divide by zero.
    const std::string estimate = fraction > 0 && fraction < 1 && elapsed >= kEstimateAfterSeconds
                                     ? time_left(elapsed * (1 - fraction) / fraction)
                                     : std::string();
    std::string line = fitted(report, fraction, estimate);
    if (line == shown_) return;
    // Carriage return, the line, then erase whatever a longer earlier line left on the right.
    out_ << '\r' << line << "\x1b[K" << std::flush;
    shown_ = std::move(line);
}

void ProgressLine::clear() {
    // With no line drawn, no escape codes are written, so main can call this before each message
    // even when progress is off.
    if (shown_.empty()) return;
    out_ << "\r\x1b[K" << std::flush;
    shown_.clear();
}

int terminal_columns(int descriptor) {
    winsize size{};
    if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0) return 0;
    return size.ws_col;
}
