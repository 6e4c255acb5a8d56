#pragma once

#include <vector>

namespace pebble {

class DiscImage;
class Fighter;

// Puts every fighter's archive, as the write-back left it, into the image in roster order: an
// archive grown by its copied scripts moves every file stored behind it. Call after
// write_fighter_data, so the image takes the archives with their records in them.
void install_fighter_archives(const std::vector<Fighter>& fighters, DiscImage& disc);

}  // namespace pebble
