#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "colors/color_catalogue.hpp"
#include "colors/texture_format.hpp"

namespace pebble::sample {

// The sample catalogue's shape: per group the draws, and per format or record kind how many
// targets with how many bytes, the offsets the real catalogue is known by, and (left to the
// layout) where the others go inside the sample files.

struct FixedTexture {
    std::uint32_t offset;
    std::uint32_t size;
};

struct TextureRun {
    TextureFormat format;
    std::uint32_t count;
    std::uint32_t total;                        // bytes of all `count` textures
    std::span<const FixedTexture> fixed = {};   // listed first, in this order
    std::span<const std::uint32_t> sizes = {};  // sizes of the next ones; the rest share what is left
};

struct RecordRun {
    RecordKind kind;
    std::uint32_t count;                        // listings, repeats included
    std::span<const std::uint32_t> fixed = {};  // listed first, repeats included
    std::uint32_t repeated = 0;                 // of the chosen offsets, this many are listed twice
    std::uint32_t dimension = 3;                // Matrix only
};

struct GroupPlan {
    std::string_view file;
    std::span<const std::string_view> start;
    std::span<const TextureRun> textures;
    std::uint32_t select_offset;  // 0: no select texture
    std::span<const RecordRun> records;
    bool randomize_all;
};

inline constexpr std::string_view kSelectFile = "MnSlMap.usd";
inline constexpr std::uint32_t kSelectSize = 512;
inline constexpr TextureFormat kSelectFormat = TextureFormat::rgb565;

std::span<const GroupPlan> sample_color_groups();

}  // namespace pebble::sample
