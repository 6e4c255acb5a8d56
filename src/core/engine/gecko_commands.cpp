#include "engine/gecko_commands.hpp"

#include "engine/dispatch.hpp"
#include "gecko/gecko_layout.hpp"
#include "util/error.hpp"

namespace pebble {

void check_gecko_commands(const CommandList& flagset, std::uint64_t executable_size) {
    GeckoLayout layout(executable_size);
    for (const Command& flag : flagset.commands) {
        if (dispatch_row(flag).action != Action::gecko || flag.key_phrases.size() < 2) continue;
        for_command(flag, [&] { layout.add(flag.key_phrases[1], flag.quoted()); });
    }
}

}  // namespace pebble
