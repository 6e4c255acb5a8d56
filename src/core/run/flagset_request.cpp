#include "run/flagset_request.hpp"

#include "flagset/flagset_commands.hpp"
#include "flagset/flagset_text.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace pebble {

void apply_flagset(const std::string& text, const std::optional<std::string>& drawn_seed, GenerationRequest& request) {
    const FlagCatalogues catalogues = FlagCatalogues::read();
    // The window would drop what it cannot take; a run that silently did the same would not be
    // the game the text describes.
    if (const auto untaken = untaken_text(text, catalogues.item_names())) throw Error(*untaken);
    const FlagsetCommands built = flagset_commands(text, catalogues);
    if (drawn_seed) {
        if (built.seed) {
            throw Error("the flagset text names its seed (/seed " + printable(*built.seed) +
                        "/) and --random-seed asks for a new one; leave out one of them");
        }
        request.seed = *drawn_seed;
        request.flagset = "/seed " + *drawn_seed + "/ " + text;
    } else {
        if (!built.seed || built.seed->empty()) {
            throw Error("the flagset text names no seed; add one as /seed TEXT/, or draw one with --random-seed");
        }
        request.seed = *built.seed;
        request.flagset = text;
    }
    request.commands = built.commands;
}

}  // namespace pebble
