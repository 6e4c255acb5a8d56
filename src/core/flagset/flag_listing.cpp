/*
 * Builds the text that lists the flags of the four catalogues, section by section, and ends with
 * how to write a flagset.
 */
#include "flagset/flag_listing.hpp"

#include "flagset/flagset_text.hpp"

namespace pebble {

std::string list_flags(const FlagCatalogues& catalogues) {
    struct Section {
        const char* title;
        const Catalogue* catalogue;
    };
    // The array sets the order of the sections; its pointers lead to the caller's catalogues, so
    // no catalogue is copied.
    const Section sections[] = {{"Standard Flags (Data/standard.json)", &catalogues.standard},
                                {"Special Flags (Data/special.json)", &catalogues.special},
                                {"Gecko Codes (Data/gecko.json)", &catalogues.gecko},
                                {"Custom Flags (Data/custom.json)", &catalogues.custom}};
    std::string text;
    for (const Section& section : sections) {
        text += std::string(section.title) + "\n";
        // An empty catalogue still shows its title, so all four sections appear in every listing.
        if (section.catalogue->flags().empty()) text += "  (none)\n";
        for (const CatalogueFlag& flag : section.catalogue->flags()) {
            // The item form between slashes comes first, as a flagset takes it, then the name as
            // the catalogue holds it.
            text += "  /" + item_name(flag.name) + "/  " + flag.name + "\n";
            text += "    commands: " + flag.commands + "\n";
            text += "    " + flag.description + "\n";
        }
    }
    text +=
        "A flagset is these /items/ separated by spaces, with /seed TEXT/ for the seed and\n"
        "/shuffle_balanced N/ or /shuffle_unbalanced N/ for the hitbox shuffle (N from 1 to 100).\n";
    return text;
}

}  // namespace pebble
