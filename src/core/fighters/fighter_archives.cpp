/*
 * Hands each fighter's archive buffer to the disc image under the archive's own file name; a
 * failure carries the fighter's name.
 */
#include "fighters/fighter_archives.hpp"

#include "disc/disc_image.hpp"
#include "fighters/fighter.hpp"
#include "util/error.hpp"

namespace pebble {

void install_fighter_archives(const std::vector<Fighter>& fighters, DiscImage& disc) {
    for (const Fighter& fighter : fighters) {
        with_context(fighter.name,
                     [&] { disc.replace_file_data(fighter.dat_file->file_name(), fighter.dat_file->file_data()); });
    }
}

}  // namespace pebble
