#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colors/texture_format.hpp"
#include "util/bytes.hpp"

namespace pebble {

// A few thousand colour targets are far below this; only a wrong file meets it.
inline constexpr std::uint64_t kMaxColorCatalogueSize = 16 << 20;

// A colour-state draw made at a group's start, in the catalogue's order.
enum class StartDrawKind {
    method,       // method <- 0..2
    method_zero,  // method <- 0, no draw
    offsets,      // offsets <- three draws from -range to range
    swap,         // swap <- 0..3
    invert,       // invert <- false, then true on percent_chance(10)
};

struct StartDraw {
    StartDrawKind kind;
    std::int64_t range = 0;  // Offsets only
};

struct TextureTarget {
    std::string file;  // the select texture names its own file; group textures use the group's
    std::uint32_t offset;
    std::uint32_t size;
    TextureFormat format;
};

enum class RecordKind { cf1_color, cf2_color, zero_seven, four_two_four_eight, matrix };

struct RecordTarget {
    RecordKind kind;
    std::uint32_t offset;
    std::uint32_t dimension = 3;  // Matrix only
};

struct ColorGroup {
    std::string file;
    std::vector<StartDraw> start;
    std::vector<TextureTarget> textures;
    std::optional<TextureTarget> select_texture;
    std::vector<RecordTarget> records;
    bool randomize_all = false;
};

// The ordered list of what a run recolours, as the user's game kit gives it.
struct ColorCatalogue {
    std::vector<ColorGroup> groups;
};

std::string_view record_kind_name(RecordKind kind);
// A record kind's length in bytes; nothing for Matrix, whose length is in its header.
std::optional<std::size_t> fixed_record_length(RecordKind kind);
// One start token: "method", "method 0", "offsets N", "swap" or "invert"; anything else is an Error.
StartDraw read_start_draw(const std::string& token);
// The token that reads back as `draw`.
std::string start_draw_text(const StartDraw& draw);
// A group's name in messages: "group 3 (MnMaAll.usd)", counting from 1.
std::string group_label(std::size_t index, const ColorGroup& group);

// Reads the catalogue; anything malformed or unknown (a format, a record kind, a start token, a
// value of the wrong type) is an Error naming the file, the group and the offset it concerns.
ColorCatalogue read_color_catalogue(const std::filesystem::path& path);
// The catalogue in `bytes`, read from `path` (which messages name).
ColorCatalogue read_color_catalogue(const Bytes& bytes, const std::filesystem::path& path);

// The data of the disc file `name` as the colour step will see it; null when the image has none.
using ColorFileLookup = std::function<SharedBytes(std::string_view name)>;

// Checks every target against the files it names: a missing file, a texture or record that does
// not lie inside its file, a Matrix whose entry table leaves its file. Errors name `source` (the
// catalogue's path), the group, the file and the offset. Changes nothing.
void check_color_catalogue(const ColorCatalogue& catalogue, const std::string& source, const ColorFileLookup& files);

}  // namespace pebble
