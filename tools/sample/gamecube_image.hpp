#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "util/bytes.hpp"

namespace pebble::sample {

// One file of a synthetic image; `path` uses '/' between folders.
struct ImageFile {
    std::string path;
    Bytes data;
};

struct ImagePlan {
    std::string game_id = "GALE01";
    std::uint8_t disc_version = 2;
    std::uint32_t region = 1;  // 1: North America; emulators check it against the game id
    std::string title;
    Bytes dol;                               // the executable
    std::uint32_t dol_region = 0;            // bytes from the executable's start to the file table
    std::vector<ImageFile> files;            // in table (tree) order within each folder
    std::uint32_t entry_count = 0;           // table entries in all, root and folders included
    std::vector<std::size_t> storage_order;  // indexes into `files`, as laid out on the disc
    std::uint64_t pad_to = 0;                // grow the last stored file so the image has this length
    std::uint32_t variant = 0;               // varies the bytes in the gaps between files
};

// Writes a GameCube image: header, executable, file table (folders first-level only), files in
// storage order with small gaps, some holding non-zero bytes. Streams to disk, so a padded
// image of disc size costs little memory.
void write_gamecube_image(const std::filesystem::path& path, const ImagePlan& plan);

}  // namespace pebble::sample
