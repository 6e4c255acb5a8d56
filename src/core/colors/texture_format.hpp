/*
 * Names the supported texture formats and converts between enum value and name through one table,
 * so a new format needs its row there to be found in either direction.
 */
#pragma once

#include <optional>
#include <string_view>

namespace pebble {

enum class TextureFormat { CMPR, RGB5A3, RGB565, RGBA8 };

struct TextureFormatName {
    TextureFormat format;
    std::string_view name;
};

inline constexpr TextureFormatName TEXTURE_FORMATS[] = {
    {TextureFormat::CMPR, "CMPR"},
    {TextureFormat::RGB5A3, "RGB5A3"},
    {TextureFormat::RGB565, "RGB565"},
    {TextureFormat::RGBA8, "RGBA8"},
};

constexpr std::optional<TextureFormat> find_texture_format(std::string_view name) {
    for (const TextureFormatName& entry : TEXTURE_FORMATS)
        if (entry.name == name) return entry.format;
    // Names must match exactly, including case.
    return std::nullopt;
}

constexpr std::string_view texture_format_name(TextureFormat format) {
    for (const TextureFormatName& entry : TEXTURE_FORMATS)
        if (entry.format == format) return entry.name;
    // Reached only for a value without a table row, so messages built from the name still get
    // text.
    return "?";
}

}  // namespace pebble
