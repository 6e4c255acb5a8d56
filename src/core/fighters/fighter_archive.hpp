#pragma once

#include <memory>
#include <vector>

#include "archive/dat.hpp"
#include "events/event_registry.hpp"
#include "events/subaction.hpp"
#include "fighters/roster.hpp"

namespace pebble {

class DiscImage;

// One roster fighter's archive opened on its disc file, with every subaction decoded. The
// archive works on the disc file's own buffer, so writing back here is writing the disc file.
struct FighterArchive {
    const RosterEntry* roster;
    std::unique_ptr<DAT> dat;
    std::vector<Subaction> subactions;

    // Puts every subaction's script (unless it was moved) and table entry back into the archive.
    void write_back() const;
};

// Opens the roster's archives in roster order; records join `registry` in that order.
std::vector<FighterArchive> load_fighter_archives(DiscImage& disc, EventRegistry& registry, const MessageSink& messages);

}  // namespace pebble
