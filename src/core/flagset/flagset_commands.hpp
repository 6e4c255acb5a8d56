#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flagset/catalogue.hpp"

namespace pebble {

// The four catalogues the window lays out as flag rows, in row order.
struct FlagCatalogues {
    Catalogue standard;
    Catalogue special;
    Catalogue gecko;
    Catalogue custom;

    // The four files in "Data"; any of them missing or unreadable is an Error naming it.
    static FlagCatalogues read();

    // The item name of every row, in row order.
    std::vector<std::string> item_names() const;
};

// Each catalogue's file and the tab it fills, in row order.
struct CatalogueFile {
    const char* tab;
    const char* path;  // relative to the program's folder
    Catalogue FlagCatalogues::*catalogue;
};

inline constexpr CatalogueFile kCatalogueFiles[] = {
    {"Standard Flags", "Data/standard.json", &FlagCatalogues::standard},
    {"Special Flags", "Data/special.json", &FlagCatalogues::special},
    {"Gecko Codes", "Data/gecko.json", &FlagCatalogues::gecko},
    {"Custom Flags", "Data/custom.json", &FlagCatalogues::custom},
};

// The one catalogue the window writes.
inline const std::filesystem::path kCustomCatalogueFile = kCatalogueFiles[3].path;

// What a run made from a flagset text gets: the command string of the rows the text ticks and
// the shuffle it sets, and the seed it names (if any).
struct FlagsetCommands {
    std::string commands;
    std::optional<std::string> seed;
};

// The command string and seed the window builds from `text` pasted into a freshly opened window:
// rows ticked by exact item name, the shuffle balanced unless the text says otherwise.
FlagsetCommands flagset_commands(std::string_view text, const FlagCatalogues& catalogues);

}  // namespace pebble
