#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/kit_abilities.hpp"
#include "run/run_progress.hpp"
#include "util/message_sink.hpp"

namespace pebble {

// What making the kit did.
struct MadeKit {
    std::vector<std::filesystem::path> written;  // in the order they took their places; none: the kit was complete
    GameKit kit;                                 // the kit as it now stands
};

// Makes every missing file of the game kit from the player's own image: the image's executable
// region, its own title screen, character-select screen and stage, a colour catalogue without
// groups, and the kit's description. The image is checked first exactly as a run checks its
// source, and every file goes through a run's path checks. A file that is there is never
// replaced. Every file is written beside its place first and they take their places together at
// the end, so a refused, failed or cancelled making leaves nothing behind. Reports the stage
// `opening` while the image is checked, then `kit` file by file.
MadeKit make_game_kit(const std::filesystem::path& source, MessageSink messages, const RunProgress& progress = {});

// What making the kit did, a line each, as the front ends tell the player: the files written
// (or that none was needed) and what the kit lacks. The files are shown inside `folder`, the
// program's folder as the player reaches it (empty: as the run wrote them).
std::vector<std::string> made_kit_lines(const MadeKit& made, const std::filesystem::path& folder = {});

}  // namespace pebble
