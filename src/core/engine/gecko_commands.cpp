/*
 * Checks the Gecko commands in list order against one shared layout, so each code is measured with
 * the room that earlier ones took; other commands are passed over.
 */
#include "engine/gecko_commands.hpp"

#include "engine/dispatch.hpp"
#include "gecko/gecko_layout.hpp"
#include "util/error.hpp"

namespace pebble {

void check_gecko_commands(const CommandList& list, std::uint64_t executable_size) {
    GeckoLayout layout(executable_size);
    for (const Command& command : list.commands) {
        if (dispatch_row(command).action != Action::gecko || command.key_phrases.size() < 2) continue;
        for_command(command, [&] { layout.add(command.key_phrases[1], command.quoted()); });
    }
}

}  // namespace pebble
