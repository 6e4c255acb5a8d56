#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "music/custom_music.hpp"
#include "report/texture_pictures.hpp"
#include "util/partial_file.hpp"

namespace pebble {

// What the spoiler page shows. `before` and `after` are log documents of the fighters as loaded
// from the source and as written to the image.
struct SpoilerContents {
    std::string commands;
    std::string seed;
    std::string flagset;
    const nlohmann::ordered_json* before = nullptr;
    const nlohmann::ordered_json* after = nullptr;
    std::vector<SongPlacement> songs;
    // The same textures before and after the colour step, in the same order.
    std::vector<TextureShot> textures_before;
    std::vector<TextureShot> textures_after;
};

// The page beside an image: the log's name with ".html" in place of ".json".
std::filesystem::path spoiler_page_path(const std::filesystem::path& image);

// One self-contained HTML page (inline style and script, nothing fetched): the run's command
// string, seed and flagset text, every fighter's attributes and moves with the source's value
// beside the new one, the recoloured textures before and after, and the songs placed.
std::string spoiler_page(const SpoilerContents& contents);

// Writes the page beside `image`; it takes its place on `commit`, like the log.
PartialFile make_spoiler_page(const std::filesystem::path& image, const SpoilerContents& contents,
                              std::shared_ptr<PartialFolder> folder);

}  // namespace pebble
