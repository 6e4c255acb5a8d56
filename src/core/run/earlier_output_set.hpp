#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/run_paths.hpp"

namespace pebble {

// The log and page an earlier run left beside an output that this run replaces. A run owns its
// output's whole set: a log or page it does not write itself goes with the image it belonged
// to, so nothing beside the new image tells of another game.
class EarlierOutputSet {
public:
    // Looked at under the output's lock; `log` and `report` say what this run writes.
    EarlierOutputSet(const std::filesystem::path& output, bool log, bool report);

    // Removes the earlier files this run does not replace; call once the new image is in place.
    // Failures are an Error naming the file (the new image stands; the stale file is named).
    void remove_unwritten() const;
    // The one line that tells the player which earlier files went, if any besides the image.
    std::optional<std::string> note() const;

private:
    struct Companion {
        std::filesystem::path path;
        std::string what;
        bool written;
    };
    std::filesystem::path output_;
    std::vector<Companion> earlier_;  // only when an earlier image stands at the output
};

// What a run writes or removes beside its output: the log and page when asked for, and
// otherwise those an earlier run left there when the output exists, so the path check vets them.
std::vector<WritePath> output_set_writes(const std::filesystem::path& output, bool log, bool report, bool chosen);

}  // namespace pebble
