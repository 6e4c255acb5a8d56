/*
 * Maps texture formats to names and back through one table, so the two directions agree.
 */
#pragma once

#include <optional>
#include <string_view>

namespace pebble {

// A new format also needs a row in kTextureFormats, or its name comes out as "?" and lookup cannot
// find it.
enum class TextureFormat { cmpr, rgb5a3, rgb565, rgba8 };

struct TextureFormatName {
    TextureFormat format;
    std::string_view name;
};

inline constexpr TextureFormatName kTextureFormats[] = {
    {TextureFormat::cmpr, "CMPR"},
    {TextureFormat::rgb5a3, "RGB5A3"},
    {TextureFormat::rgb565, "RGB565"},
    {TextureFormat::rgba8, "RGBA8"},
};

// Matches exactly, including case: "cmpr" finds nothing.
constexpr std::optional<TextureFormat> find_texture_format(std::string_view name) {
    for (const TextureFormatName& entry : kTextureFormats)
        if (entry.name == name) return entry.format;
    return std::nullopt;
}

constexpr std::string_view texture_format_name(TextureFormat format) {
    for (const TextureFormatName& entry : kTextureFormats)
        if (entry.format == format) return entry.name;
    return "?";
}

}  // namespace pebble
