/*
 * Loads the catalogues and turns a flagset text into the command string and seed of a run.
 * Everything walks kCatalogueFiles, whose member pointers pick the catalogue, so that table alone
 * sets the row order.
 */
#include "flagset/flagset_commands.hpp"

#include <vector>

#include "flagset/command_string.hpp"
#include "flagset/flagset_text.hpp"

namespace pebble {

FlagCatalogues FlagCatalogues::read() {
    FlagCatalogues catalogues;
    for (const CatalogueFile& file : kCatalogueFiles) catalogues.*file.catalogue = Catalogue::read(file.path);
    return catalogues;
}

std::vector<std::string> FlagCatalogues::item_names() const {
    std::vector<std::string> names;
    for (const CatalogueFile& file : kCatalogueFiles) {
        for (const CatalogueFlag& flag : (this->*file.catalogue).flags()) names.push_back(item_name(flag.name));
    }
    return names;
}

FlagsetCommands flagset_commands(std::string_view text, const FlagCatalogues& catalogues) {
    const FlagsetReading reading = read_flagset(text);
    std::vector<std::string> ticked;
    for (const CatalogueFile& file : kCatalogueFiles) {
        // Looping over rows rather than items gives row order whatever the text's order, and an
        // item written twice adds its commands once. Unknown items are passed over here;
        // untaken_text names them.
        for (const CatalogueFlag& flag : (catalogues.*file.catalogue).flags()) {
            if (reading.names(item_name(flag.name))) ticked.push_back(flag.commands);
        }
    }
    const ShuffleSetting shuffle{reading.balanced.value_or(true), reading.shuffle_percent};
    return {build_command_string(ticked, shuffle), reading.seed};
}

}  // namespace pebble
