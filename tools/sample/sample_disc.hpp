#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pebble::sample {

struct SampleOptions {
    std::uint32_t variant = 0;  // different variants give different discs
    std::uint64_t pad_to = 0;   // when set, the image is exactly this long
    bool music = false;         // also write the folder "music" of synthetic songs
    bool kit = true;            // write the synthetic game kit (without it, the folder is what a player starts from)
};

inline constexpr std::string_view kSampleImage = "melee.iso";
inline constexpr std::uint32_t kSampleEntryCount = 1212;
inline constexpr std::uint32_t kSampleDolRegion = 0x438600;

// A synthetic source image with the layout the program expects, made from nothing of the game.
void write_sample_image(const std::filesystem::path& path, const SampleOptions& options);

// A complete working folder: the sample image as "melee.iso", the synthetic game kit (unless
// `kit` is false) and the files the program ships in Data/; with `music`, the music folders too.
void write_working_folder(const std::filesystem::path& folder, const SampleOptions& options);

}  // namespace pebble::sample
