#include "flagset/flag_listing.hpp"

#include "flagset/flagset_text.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

// Why a run refuses the flag's commands, as the line under it says; a custom flag may hold
// commands no run can read, and the listing still shows the rest.
std::optional<std::string> refusal_line(const GameKit& kit, const std::string& commands) {
    try {
        if (const auto why = kit_refusal(kit, commands)) return "this game kit cannot run it: " + *why;
        return std::nullopt;
    } catch (const Error& unreadable) {
        return "a run refuses it: " + std::string(unreadable.what());
    }
}

}  // namespace

std::string list_flags(const FlagCatalogues& catalogues, const GameKit& kit, const std::filesystem::path& folder) {
    std::string text;
    for (const CatalogueFile& file : kCatalogueFiles) {
        const Catalogue& catalogue = catalogues.*file.catalogue;
        text += std::string(file.tab) + " (" + (folder / file.path).string() + ")\n";
        if (catalogue.flags().empty()) text += "  (none)\n";
        for (const CatalogueFlag& flag : catalogue.flags()) {
            text += "  /" + item_name(flag.name) + "/  " + flag.name + "\n";
            text += "    commands: " + flag.commands + "\n";
            text += "    " + flag.description + "\n";
            if (const auto refused = refusal_line(kit, flag.commands)) text += "    " + *refused + "\n";
        }
    }
    text +=
        "A flagset is these /items/ separated by spaces, with /seed TEXT/ for the seed and\n"
        "/shuffle_balanced N/ or /shuffle_unbalanced N/ for the hitbox shuffle (N from 1 to 100).\n";
    return text;
}

}  // namespace pebble
