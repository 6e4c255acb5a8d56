#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace pebble {

// The songs of a category folder: its regular files (links followed) whose names end in ".hps"
// in any case, sorted by the bytes of their names, so that a draw picks the same song on every
// machine and file system. Subfolders and other files are not songs. `folder` must exist.
std::vector<std::string> song_candidates(const std::filesystem::path& folder);

// Refuses a music folder in which a song that a paired track may draw has no readable intense
// version: such a song would end the run whenever a seed draws it, so it is refused for every
// seed, before anything is written. Without a music folder there is nothing to check.
void check_music_folder();

// The category folders a run draws from, in table order, each once, with the folder of intense
// versions last: "music/battlefield", …, "music/chiptuneintense".
std::vector<std::string> category_folders();

// A warning for each folder inside "music" that is none of the category folders (a misspelled
// one would be ignored without a word), naming the nearest category, in the byte order of the
// names. Nothing without a music folder.
std::vector<std::string> unknown_category_warnings();

}  // namespace pebble
