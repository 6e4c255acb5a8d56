/*
 * Opens the archive of each roster fighter from the disc image, decodes its subactions and puts
 * them back on request. Each FighterArchive holds the DAT together with the subactions decoded
 * from it, since write_back needs both.
 */
#include "fighters/fighter_archive.hpp"

#include <string>

#include "disc/disc_image.hpp"
#include "util/error.hpp"

namespace pebble {

void FighterArchive::write_back() const {
    Bytes entries;
    for (const Subaction& subaction : subactions) {
        entries.insert(entries.end(), subaction.data.begin(), subaction.data.end());
        // A moved script was copied whole to the end of the data block; its old bytes stay.
        if (!subaction.custom) subaction.write_events(*dat);
    }
    // The entries must fill the table exactly, so subactions must keep its order and count.
    dat->write_subaction_data(entries);
}

std::vector<FighterArchive> load_fighter_archives(DiscImage& disc, EventRegistry& registry, const MessageSink& messages) {
    std::vector<FighterArchive> archives;
    archives.reserve(ROSTER.size());
    for (const RosterEntry& fighter : ROSTER) {
        with_context(std::string(fighter.name), [&] {
            const std::string file(fighter.archive);
            auto dat = std::make_unique<DAT>(file, disc.required_file_data(file), messages);
            // Decoded before dat is moved into the archive below, which leaves it null.
            std::vector<Subaction> subactions = dat->get_subactions(registry);
            archives.push_back({&fighter, std::move(dat), std::move(subactions)});
        });
    }
    return archives;
}

}  // namespace pebble
