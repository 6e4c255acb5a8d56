/*
 * Opens and checks a disc image, loads its fighters and events, and explains a command string
 * against those records.
 */
#include "run/image_explanation.hpp"

#include "disc/source_check.hpp"
#include "events/event_registry.hpp"
#include "fighters/fighter.hpp"

namespace pebble {

Explanation explain_commands_in_image(const std::filesystem::path& source, std::string_view commands,
                                      const GameKit& kit, const MessageSink& messages,
                                      const std::filesystem::path& typed_from) {
    // Declared before the fighters and so destroyed after them, as their archives lie in the
    // disc's buffers.
    const std::unique_ptr<DiscImage> disc = open_clean_source(source, messages, typed_from);
    EventRegistry events;
    std::vector<Fighter> fighters = load_fighters(*disc, events, messages);
    const LoadedRecords records{fighters, events};
    return explain_commands(commands, kit, &records);
}

}  // namespace pebble
