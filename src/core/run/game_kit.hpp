#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/kit_abilities.hpp"
#include "run/data_files.hpp"
#include "util/json_file.hpp"

namespace pebble {

inline constexpr std::uint64_t kMaxKitDescriptionSize = 64 << 10;  // a few lines of JSON

// Says what the kit is and what it lacks; without it the kit counts as full.
inline constexpr DataFile kKitDescription{"Data/kit.json", "what this game kit is and what it lacks",
                                          kMaxKitDescriptionSize};

// How a kit made from the player's own image names its origin.
inline constexpr std::string_view kMadeFromDisc = "your disc";

inline constexpr std::string_view kMakeKitHint = "make them from your disc: pebblestorm --make-kit SOURCE";

// The files of the game kit: a run cannot do without them, and this project never ships them.
// A player makes them from their own disc or brings a full kit.
std::vector<DataFile> kit_files();
// Those of them that are not there (a link to nothing counts as not there), in the same order.
std::vector<DataFile> missing_kit_files();
// Clears the partial folders that a killed --make-kit left beside the kit's files (see
// remove_stale_partials): a run and a making both do, so none stays for good.
void clear_kit_leftovers();
// An Error that lists every missing kit file with what it is for and says how to make them;
// nothing when none is missing.
void require_kit_files();

// The kit as its description says; a full kit when there is none. A description that cannot be
// read or names an unknown ability is an Error naming the file.
GameKit read_game_kit();
// The kit as it stands: `described` (its description's claims), lacking frame-speed events too
// when `executable` (the kit's Data/patched.dol) is the source's own executable region: a kit
// copied without its description, or whose description was edited, plays no more than its
// executable can. Claims only ever go down.
GameKit installed_kit(GameKit described, std::span<const std::uint8_t> executable,
                      std::span<const std::uint8_t> source_executable);
// The description of a kit made from an image with this game id and revision.
Json kit_description(const GameKit& kit, std::string_view game_id, int revision);

}  // namespace pebble
