#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pebble::gui {

// What the run's own command check says of a flag's commands before the flag is saved: the same
// parse and check a generation (and --explain) runs, so a flag that cannot run is never kept.
struct FlagCheck {
    std::optional<std::string> problem;  // the check's message when the commands cannot run
    bool selects_nothing = false;        // read without fault but hold no command
};

FlagCheck check_flag_commands(std::string_view commands);

}  // namespace pebble::gui
